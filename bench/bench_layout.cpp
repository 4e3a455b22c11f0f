// Layout and page drawing with the default style in Noto Serif CJK JP: the
// full layout of a long book and of the largest corpus book (also with
// freshly opened fonts), one two-page spread, a source line of 400,000
// characters against the same text in short lines, and the peak memory
// after opening the largest book.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "reader/core/conv_text.h"
#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_context.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "reader/core/parser.h"
#include "reader/core/style.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

// The corpus beside the source tree (or one level higher for a work tree),
// or where YOMITE_CORPUS_DIR says.
std::string corpusDir()
{
    if (const char *env = std::getenv("YOMITE_CORPUS_DIR"); env && *env)
        return std::string(env) + "/";
    for (const char *up : {"/../shared/corpus/", "/../../shared/corpus/"}) {
        const std::string dir = std::string(YOMITE_SOURCE_DIR) + up;
        if (access(dir.c_str(), R_OK) == 0)
            return dir;
    }
    return std::string(YOMITE_SOURCE_DIR) + "/../shared/corpus/";
}
const std::string CORPUS = corpusDir();
const char *LONG_BOOK = "000148-789_ruby_5639.txt";
const char *LARGEST_BOOK = "001529-50685_ruby_67979.txt";

struct Fonts {
    FontSystem *system = font_system_new();
    Style style;
    Fonts()
    {
        styleInitDefault(&style, "default");
        style.fontmain = "family=Noto Serif CJK JP;size=13";
        style.fontbold = "family=Noto Serif CJK JP;style=Bold;size=13";
        style.fontruby = "family=Noto Serif CJK JP;size=7";
        StyleFontEnv env;
        env.readerFonts = system;
        styleCreateFonts(&style, &env);
    }
    ~Fonts()
    {
        styleFree(&style);
        font_system_free(system);
    }
};

Fonts &fonts()
{
    static Fonts f;
    return f;
}

// Resident memory now, from /proc/self/statm.
long rssKb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long maxRssKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool open(const char *name, LoadedDocument *doc, benchmark::State &state)
{
    const std::string path = CORPUS + name;
    if (loadDocument(path.c_str(), ENCODING_AUTO, doc) != LOAD_OK) {
        state.SkipWithError(("cannot read " + path).c_str());
        return false;
    }
    return true;
}

void layoutBook(benchmark::State &state, const char *name)
{
    LoadedDocument doc;
    if (!open(name, &doc, state))
        return;
    PageList list;
    for (auto _ : state) {
        LayoutContext ctx;
        initLayoutContextFromStyle(ctx, &fonts().style, nullptr, pageGlyphOps());
        setLayoutText(ctx, doc.text.data.get(), doc.text.size, list.widthCache);
        layoutDocumentWith(&list, ctx, LayoutProgress());
        benchmark::DoNotOptimize(list.pageCount);
    }
    state.counters["pages"] = list.pageCount;
    state.counters["text_bytes"] = static_cast<double>(doc.text.size);
}

void BM_LayoutLongBook(benchmark::State &state) { layoutBook(state, LONG_BOOK); }
void BM_LayoutLargestBook(benchmark::State &state) { layoutBook(state, LARGEST_BOOK); }

// The first layout after the fonts are opened (as after starting or a style
// change): every character is measured once; opening the fonts is not timed.
void BM_LayoutLargestBookFreshFonts(benchmark::State &state)
{
    LoadedDocument doc;
    if (!open(LARGEST_BOOK, &doc, state))
        return;
    PageList list;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fonts>();
        state.ResumeTiming();
        LayoutContext ctx;
        initLayoutContextFromStyle(ctx, &fresh->style, nullptr, pageGlyphOps());
        setLayoutText(ctx, doc.text.data.get(), doc.text.size, list.widthCache);
        layoutDocumentWith(&list, ctx, LayoutProgress());
        benchmark::DoNotOptimize(list.pageCount);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = list.pageCount;
}

// The first count characters of the largest book's text (ruby bases
// included, ruby and line structure left out).
std::vector<uint32_t> bookText(const LoadedDocument &doc, size_t count)
{
    std::vector<uint32_t> out;
    const uint8_t *pos = doc.text.data.get();
    const uint8_t *end = pos + doc.text.size;
    ConvTextRecord rec;
    while (out.size() < count && (pos = convTextRead(pos, end, &rec)) && rec.type != CT_END)
        if (rec.type == CT_TEXT16 || rec.type == CT_TEXT32 || rec.type == CT_RUBY)
            for (size_t i = 0; i < rec.count && out.size() < count; i++)
                out.push_back(convTextChar(rec, i));
    return out;
}

// The converted text of text in source lines of lineLength characters.
bool convertLines(const std::vector<uint32_t> &text, size_t lineLength, ConvTextBlock *out)
{
    std::vector<uint32_t> source;
    source.reserve(text.size() + text.size() / lineLength + 1);
    for (size_t i = 0; i < text.size(); i++) {
        source.push_back(text[i]);
        if ((i + 1) % lineLength == 0 || i + 1 == text.size())
            source.push_back('\n');
    }
    DocumentParser parser;
    if (!parser.begin(source.size() * 2))
        return false;
    parser.feedCodePoints(source.data(), source.size(), true);
    return parser.finish(out);
}

constexpr size_t LONG_LINE_CHARS = 400000;

void layoutText(benchmark::State &state, size_t lineLength)
{
    LoadedDocument doc;
    if (!open(LARGEST_BOOK, &doc, state))
        return;
    ConvTextBlock text;
    if (!convertLines(bookText(doc, LONG_LINE_CHARS), lineLength, &text)) {
        state.SkipWithError("cannot convert the text");
        return;
    }
    PageList list;
    for (auto _ : state) {
        LayoutContext ctx;
        initLayoutContextFromStyle(ctx, &fonts().style, nullptr, pageGlyphOps());
        setLayoutText(ctx, text.data.get(), text.size, list.widthCache);
        layoutDocumentWith(&list, ctx, LayoutProgress());
        benchmark::DoNotOptimize(list.pageCount);
    }
    state.counters["pages"] = list.pageCount;
}

// 400,000 characters of the largest book in one source line, and the same
// text in source lines of 500 characters.
void BM_LayoutOneLongLine(benchmark::State &state) { layoutText(state, LONG_LINE_CHARS); }
void BM_LayoutShortLines(benchmark::State &state) { layoutText(state, 500); }

// A text laid out under a style (in the pages the style asks for), with a
// buffer of a page or spread to draw into.
struct LaidOutText {
    Style *style = nullptr;
    const uint8_t *text = nullptr;
    size_t size = 0;
    PageList list;
    PixBuf *pb = nullptr;
    int w = 0, h = 0;

    bool layOut(Style &under, const uint8_t *data, size_t bytes)
    {
        style = &under;
        text = data;
        size = bytes;
        LayoutContext ctx;
        initLayoutContextFromStyle(ctx, style, nullptr, pageGlyphOps());
        setLayoutText(ctx, text, size, list.widthCache);
        layoutDocumentWith(&list, ctx, LayoutProgress());
        stylePageSize(style, &w, &h);
        pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        return pb != nullptr;
    }
    ~LaidOutText() { pixbuf_free(pb); }
    void clear() { pixbuf_fill_box(pb, 0, 0, w, h, pixbuf_rgb_to_pixel(pb, style->colbkgnd)); }
    // Draws the page (or spread) at index with a fresh drawing context, as
    // the reader does; under other fonts when given their style.
    void draw(int32_t index) { draw(index, *style); }
    void draw(int32_t index, Style &with)
    {
        LayoutContext draw;
        initLayoutContextFromStyle(draw, &with, nullptr, pageGlyphOps());
        setLayoutText(draw, text, size, list.widthCache);
        draw.target = pb;
        drawPageOrSpreadWith(draw, &list, pageAtIndex(&list, index));
    }
};

// Lays the text out under the style and draws its middle page (or spread)
// in each iteration.
void drawMiddlePage(benchmark::State &state, const uint8_t *text, size_t size, Style &style)
{
    LaidOutText laid;
    if (!laid.layOut(style, text, size))
        return;
    for (auto _ : state) {
        laid.clear();
        laid.draw(laid.list.pageCount / 2);
    }
}

// The 400,000-character line as a ConvText block, or an error reported.
bool longLineText(benchmark::State &state, LoadedDocument &doc, ConvTextBlock &text)
{
    if (!open(LARGEST_BOOK, &doc, state))
        return false;
    if (!convertLines(bookText(doc, LONG_LINE_CHARS), LONG_LINE_CHARS, &text)) {
        state.SkipWithError("cannot convert the text");
        return false;
    }
    return true;
}

// The long line laid out under the default style, and a buffer of a page.
struct LongLinePages : LaidOutText {
    LoadedDocument doc;
    ConvTextBlock block;

    bool open(benchmark::State &state)
    {
        return longLineText(state, doc, block) && layOut(fonts().style, block.data.get(), block.size);
    }
};

// Drawing the middle page of the 400,000-character line, again and again.
void BM_DrawPageInLongLine(benchmark::State &state)
{
    LoadedDocument doc;
    ConvTextBlock text;
    if (!longLineText(state, doc, text))
        return;
    drawMiddlePage(state, text.data.get(), text.size, fonts().style);
}

// The first page drawn inside the long line (after opening or a jump to
// it): nothing of the line is kept from an earlier drawing.
void BM_DrawFirstPageInLongLine(benchmark::State &state)
{
    LongLinePages line;
    if (!line.open(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        line.list.drawnLine.reset();
        line.clear();
        state.ResumeTiming();
        line.draw(line.list.pageCount / 2);
    }
}

// Turning pages inside the long line: the next page each time, from its
// middle on (back to the middle at the end of the line).
void BM_TurnPagesInLongLine(benchmark::State &state)
{
    LongLinePages line;
    if (!line.open(state))
        return;
    const int32_t middle = line.list.pageCount / 2;
    int32_t index = middle;
    line.draw(index);
    for (auto _ : state) {
        index = index + 1 < line.list.pageCount - 1 ? index + 1 : middle;
        line.clear();
        line.draw(index);
    }
}

void BM_DrawSpread(benchmark::State &state)
{
    LoadedDocument doc;
    if (!open(LARGEST_BOOK, &doc, state))
        return;
    Style &style = fonts().style;
    style.pages = 2;
    drawMiddlePage(state, doc.text.data.get(), doc.text.size, style);
    style.pages = 1;
}

// A book laid out in two-page mode under the default style, with a buffer
// of a spread; the style goes back to one page afterwards.
struct LaidOutSpreads : LaidOutText {
    LoadedDocument doc;

    bool open(benchmark::State &state, const char *book)
    {
        if (!::open(book, &doc, state))
            return false;
        fonts().style.pages = 2;
        return layOut(fonts().style, doc.text.data.get(), doc.text.size);
    }
    ~LaidOutSpreads() { fonts().style.pages = 1; }
};

// The same spread drawn with freshly opened fonts, so that every glyph is
// loaded and rendered by FreeType (the first spread after opening the
// fonts); opening the fonts is not timed.
void BM_DrawSpreadColdCache(benchmark::State &state)
{
    LaidOutSpreads book;
    if (!book.open(state, LARGEST_BOOK))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fonts>();
        fresh->style.pages = 2;
        book.clear();
        state.ResumeTiming();
        book.draw(book.list.pageCount / 2, fresh->style);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}

// Turning pages: each iteration draws the next spread of the largest book,
// so the glyph cache holds only what earlier spreads had in common.
void BM_DrawSpreadsInTurn(benchmark::State &state)
{
    LaidOutSpreads book;
    if (!book.open(state, LARGEST_BOOK))
        return;
    int index = 0;
    for (auto _ : state) {
        book.clear();
        book.draw(index);
        index = (index + 2) % book.list.pageCount;
    }
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Turning through a whole book a spread at a time, as a reader does: each
// spread drawn with a fresh drawing context (the list keeps the line that
// runs on), its CPU time noted. The book is turned through twice: the first
// time glyphs are met and rendered for the first time (the cold cache has
// its own benchmark above), the second time they are all cached, so the
// worst turn there is the one into a book's longest source lines, where
// nothing of the line is kept yet.
void turnThroughBook(benchmark::State &state, const char *name)
{
    LaidOutSpreads book;
    if (!book.open(state, name))
        return;
    struct Pass {
        double worst = 0, total = 0;
        int32_t turns = 0, worstIndex = 0;
    };
    auto turnThrough = [&](Pass &pass) {
        for (int32_t index = 0; index < book.list.pageCount; index += 2) {
            book.clear();
            const double start = threadCpuMs();
            book.draw(index);
            const double spent = threadCpuMs() - start;
            pass.total += spent;
            pass.turns++;
            if (spent > pass.worst) {
                pass.worst = spent;
                pass.worstIndex = index;
            }
        }
    };
    Pass first, cached;
    for (auto _ : state) {
        turnThrough(first);
        turnThrough(cached);
    }
    state.counters["worst_turn_ms"] = cached.worst;
    state.counters["worst_at_page"] = cached.worstIndex;
    state.counters["mean_turn_ms"] = cached.turns > 0 ? cached.total / cached.turns : 0;
    state.counters["first_pass_worst_ms"] = first.worst;
}

void BM_TurnThroughLargestBook(benchmark::State &state) { turnThroughBook(state, LARGEST_BOOK); }
void BM_TurnThroughLongBook(benchmark::State &state) { turnThroughBook(state, LONG_BOOK); }

// Peak resident memory after the fonts are open, after opening the largest
// book, and after laying it out; with the resident growth of the layout
// alone. Run it on its own (--benchmark_filter=Peak): the peak only grows.
void BM_PeakMemoryLargestBook(benchmark::State &state)
{
    fonts();
    const long withFonts = maxRssKb();
    long opened = 0, beforeLayout = 0, afterLayout = 0;
    size_t textBytes = 0;
    for (auto _ : state) {
        LoadedDocument doc;
        if (!open(LARGEST_BOOK, &doc, state))
            return;
        opened = maxRssKb();
        beforeLayout = rssKb();
        PageList list;
        LayoutContext ctx;
        initLayoutContextFromStyle(ctx, &fonts().style, nullptr, pageGlyphOps());
        setLayoutText(ctx, doc.text.data.get(), doc.text.size, list.widthCache);
        layoutDocumentWith(&list, ctx, LayoutProgress());
        afterLayout = rssKb();
        textBytes = doc.text.size;
    }
    state.counters["peak_fonts_kb"] = static_cast<double>(withFonts);
    state.counters["peak_opened_kb"] = static_cast<double>(opened);
    state.counters["peak_laid_out_kb"] = static_cast<double>(maxRssKb());
    state.counters["layout_growth_kb"] = static_cast<double>(afterLayout - beforeLayout);
    state.counters["text_kb"] = static_cast<double>(textBytes) / 1024;
}

} // namespace

BENCHMARK(BM_LayoutLongBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutLargestBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutLargestBookFreshFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOneLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPageInLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFirstPageInLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnPagesInLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSpread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSpreadColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSpreadsInTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnThroughLargestBook)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TurnThroughLongBook)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryLargestBook)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
