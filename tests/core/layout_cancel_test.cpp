// A layout asked to stop ends after the page it is on.
#include <gtest/gtest.h>

#include "tests/core/layout_fixture.h"

namespace {

// Says "stop" once it has been asked limit times.
struct StopAfter {
    int limit;
    int asked = 0;
    static bool cancelled(void *user)
    {
        auto *s = static_cast<StopAfter *>(user);
        return ++s->asked >= s->limit;
    }
};

std::vector<uint8_t> manyPages()
{
    ConvWriter w;
    for (int i = 0; i < 200; i++)
        w.para(i, U"あいうえおかきくけこ");
    return w.finish();
}

TEST(LayoutCancel, StopsBetweenPages)
{
    // Two lines of ten characters a page: 100 pages in all.
    LayoutFixture whole(manyPages(), 10, 2);
    whole.layout();
    ASSERT_EQ(whole.list.pageCount, 100);

    for (int limit : {1, 3, 50}) {
        LayoutFixture f(manyPages(), 10, 2);
        StopAfter stop {limit};
        LayoutProgress progress;
        progress.cancelled = StopAfter::cancelled;
        progress.user = &stop;
        layoutDocumentWith(&f.list, f.ctx, progress);
        EXPECT_EQ(f.list.pageCount, limit) << limit;
        EXPECT_EQ(f.list.pages.size(), size_t(limit)) << limit;
        EXPECT_EQ(stop.asked, limit) << limit; // not asked again after stopping
        for (int i = 0; i < limit; i++)
            EXPECT_EQ(f.list.pages[size_t(i)].line, whole.list.pages[size_t(i)].line) << limit << " page " << i;
    }
}

} // namespace
