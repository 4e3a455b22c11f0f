// The interface scale from the screen: the "--scale" option, else the
// resolution the desktop announces as "Xft.dpi" in the X resource database
// (the RESOURCE_MANAGER property that xrdb sets), else 1.
#include "toolkit/backend/xbackend.h"

#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "toolkit/backend/app.h"
#include "toolkit/base/message.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

struct XrmDatabaseFree {
    void operator()(_XrmHashBucketRec *db) const { XrmDestroyDatabase(db); }
};
using XrmDatabasePtr = std::unique_ptr<_XrmHashBucketRec, XrmDatabaseFree>;

// A decimal number filling the whole text, with a "." whatever the
// locale; NaN otherwise.
double parse_number(const char *text)
{
    if (!text || !*text)
        return NAN;
    const char *end = text + strlen(text);
    double v = NAN;
    const std::from_chars_result r = std::from_chars(text, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return NAN;
    return v;
}

} // namespace

double xscale_resource_dpi(const char *resources)
{
    if (!resources)
        return NAN;
    XrmInitialize();
    XrmDatabasePtr db(XrmGetStringDatabase(resources));
    if (!db)
        return NAN;
    char *type = nullptr;
    XrmValue value {};
    if (!XrmGetResource(db.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || !value.addr)
        return NAN;
    std::string text(value.addr, strnlen(value.addr, value.size));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return parse_number(text.c_str());
}

void xscale_choose(XBackend *xb)
{
    if (const char *opt = g_app->optScale) {
        const double v = parse_number(opt);
        if (!std::isnan(v)) {
            theme_set_scale(v);
            return;
        }
        msg_warning("--scale=%s is not a number; the screen's resolution decides\n", opt);
    }
    const double dpi = xscale_resource_dpi(XResourceManagerString(xb->display));
    theme_set_scale(std::isnan(dpi) ? 1.0 : theme_scale_for_dpi(dpi));
}
