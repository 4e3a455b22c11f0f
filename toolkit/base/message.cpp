/*
 * Formats printf-style messages to stderr through one shared helper, with each public function
 * supplying the prefix and bracketing the argument list with va_start and va_end.
 */
#include "toolkit/base/message.h"

#include <cstdarg>
#include <cstdio>

namespace {

void write_message(const char *prefix, const char *format, va_list ap)
{
    if (prefix)
        std::fputs(prefix, stderr);
    // No newline is added, so the format has to carry its own.
    std::vfprintf(stderr, format, ap);
    std::fflush(stderr);
}

} // namespace

void msg_error(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    write_message("[Error] ", format, ap);
    va_end(ap);
}

void msg_warning(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    write_message("[Warning] ", format, ap);
    va_end(ap);
}

void msg_plain(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    write_message(nullptr, format, ap);
    va_end(ap);
}
