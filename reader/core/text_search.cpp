// Text search over the converted text: a Knuth-Morris-Pratt scan that keeps
// the offsets of the last characters it read, so the stream is read once, in
// place, and no text is copied.
#include "reader/core/text_search.h"

#include <cstring>

#include "reader/core/conv_text.h"
#include "toolkit/base/unicode.h"

namespace {

enum WalkStep : uint8_t { WALK_GO_ON, WALK_STOP };

// One character of the stream: where it is, how many bytes it takes, what
// it is.
struct StreamChar {
    size_t offset;
    size_t width;
    uint32_t cp;
};

// Calls onChar for every searchable character in stream order and
// onBreak(record offset) where a match cannot run on: the end of a source
// line and an illustration. Either may stop the walk with WALK_STOP.
template <typename OnChar, typename OnBreak>
void walkText(const uint8_t *doc, size_t size, OnChar onChar, OnBreak onBreak)
{
    if (!doc)
        return;
    const uint8_t *pos = doc;
    const uint8_t *const end = doc + size;
    while (pos < end) {
        ConvTextRecord rec;
        const uint8_t *next = convTextRead(pos, end, &rec);
        if (!next || rec.type == CT_END)
            return;
        switch (rec.type) {
        case CT_TEXT16:
        case CT_TEXT32:
        case CT_RUBY: {
            const size_t width = rec.type == CT_TEXT16 ? 2 : 4;
            const size_t first = static_cast<size_t>(rec.chars - doc);
            for (size_t i = 0; i < rec.count; i++) {
                const StreamChar c {first + i * width, width, convTextChar(rec, i)};
                if (onChar(c) == WALK_STOP)
                    return;
            }
            break;
        }
        case CT_LINE_END:
        case CT_ILLUSTRATION:
            if (onBreak(static_cast<size_t>(pos - doc)) == WALK_STOP)
                return;
            break;
        default: break;
        }
        pos = next;
    }
}

// The scan of one search: feeds characters through the fallback table and
// reports each match with the offsets of its first and past its last
// character.
class Matcher {
public:
    explicit Matcher(const TextQuery &q) : q_(q), offsets_(q.chars.size()) { }

    // True when the character completes a match, which is then in *span.
    bool feed(const StreamChar &ch, TextSpan *span)
    {
        const uint32_t c = textSearchFold(ch.cp);
        const size_t m = q_.chars.size();
        offsets_[ring_] = ch.offset;
        ring_ = ring_ + 1 == m ? 0 : ring_ + 1;
        while (state_ > 0 && q_.chars[state_] != c)
            state_ = q_.fallback[state_ - 1];
        if (q_.chars[state_] == c)
            state_++;
        if (state_ < m)
            return false;
        // The oldest of the last m offsets is the match's first character.
        span->start = offsets_[ring_];
        span->end = ch.offset + ch.width;
        state_ = q_.fallback[m - 1];
        return true;
    }
    void reset() { state_ = 0; }

private:
    const TextQuery &q_;
    std::vector<size_t> offsets_; // the last m offsets read, as a ring
    size_t ring_ = 0;
    size_t state_ = 0; // characters of the query matched so far
};

// Calls onMatch(span) for every match in stream order until it returns
// WALK_STOP.
template <typename OnMatch> void scanMatches(const uint8_t *doc, size_t size, const TextQuery &q, OnMatch onMatch)
{
    if (q.chars.empty() || q.fallback.size() != q.chars.size())
        return;
    Matcher matcher(q);
    walkText(
        doc, size,
        [&](const StreamChar &c) {
            TextSpan span;
            return matcher.feed(c, &span) ? onMatch(span) : WALK_GO_ON;
        },
        [&](size_t) {
            matcher.reset();
            return WALK_GO_ON;
        });
}

} // namespace

uint32_t textSearchFold(uint32_t cp)
{
    if (cp >= 0xFF10 && cp <= 0xFF19) // full-width digits
        return cp - 0xFF10 + '0';
    if (cp >= 0xFF21 && cp <= 0xFF3A) // full-width capitals
        return cp - 0xFF21 + 'a';
    if (cp >= 0xFF41 && cp <= 0xFF5A) // full-width small letters
        return cp - 0xFF41 + 'a';
    if (cp >= 'A' && cp <= 'Z')
        return cp + ('a' - 'A');
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) // Latin-1 capitals
        return cp + 0x20;
    return cp;
}

bool textQueryInit(TextQuery *query, const char *utf8, size_t len)
{
    query->chars.clear();
    query->fallback.clear();
    if (!utf8)
        return false;
    const char *p = utf8;
    const char *const end = utf8 + len;
    while (p < end) {
        uint32_t cp = 0;
        const char *next = nullptr;
        const int r = utf8_decode(p, end - p, &cp, &next);
        if (r < 0) {
            p++;
            continue;
        }
        if (r == 0 && cp != 0)
            query->chars.push_back(textSearchFold(cp));
        p = next;
    }
    const size_t m = query->chars.size();
    if (m == 0)
        return false;
    // fallback[i]: the longest proper prefix of chars[0..i] that is also
    // its suffix.
    query->fallback.assign(m, 0);
    uint32_t k = 0;
    for (size_t i = 1; i < m; i++) {
        while (k > 0 && query->chars[i] != query->chars[k])
            k = query->fallback[k - 1];
        if (query->chars[i] == query->chars[k])
            k++;
        query->fallback[i] = k;
    }
    return true;
}

bool textFindNext(const uint8_t *doc, size_t size, const TextQuery &query, size_t from, TextSpan *found)
{
    bool any = false;
    scanMatches(doc, size, query, [&](const TextSpan &span) {
        if (span.start < from)
            return WALK_GO_ON;
        *found = span;
        any = true;
        return WALK_STOP;
    });
    return any;
}

bool textFindPrevious(const uint8_t *doc, size_t size, const TextQuery &query, size_t before, TextSpan *found)
{
    bool any = false;
    // Matches come in the order of their starts, as all have the same length.
    scanMatches(doc, size, query, [&](const TextSpan &span) {
        if (span.start >= before)
            return WALK_STOP;
        *found = span;
        any = true;
        return WALK_GO_ON;
    });
    return any;
}

std::string textOfSpan(const uint8_t *doc, size_t size, const TextSpan &span)
{
    std::string out;
    if (span.empty())
        return out;
    // A line end becomes a break only when text follows it inside the span.
    bool pendingBreak = false;
    walkText(
        doc, size,
        [&](const StreamChar &c) {
            if (c.offset >= span.end)
                return WALK_STOP;
            if (c.offset >= span.start) {
                if (pendingBreak)
                    out += '\n';
                pendingBreak = false;
                char buf[4];
                const int n = utf8_encode(c.cp, buf, sizeof buf);
                if (n > 0)
                    out.append(buf, static_cast<size_t>(n));
            }
            return WALK_GO_ON;
        },
        [&](size_t at) {
            if (at >= span.end)
                return WALK_STOP;
            pendingBreak = at > span.start && !out.empty();
            return WALK_GO_ON;
        });
    return out;
}
