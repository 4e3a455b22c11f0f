#include "toolkit/widgets/list_items.h"

namespace {

const unsigned char LONG_RUN = 254, END = 255;

void append_column(std::string &out, std::string_view col)
{
    size_t n = col.size();
    while (n >= LONG_RUN) {
        out.push_back(static_cast<char>(LONG_RUN));
        n -= LONG_RUN;
    }
    out.push_back(static_cast<char>(n));
    out.append(col);
}

// Reads the column at *pos; false at the end or for damaged data.
bool next_column(std::string_view packed, size_t *pos, std::string_view *col)
{
    size_t p = *pos, len = 0;
    for (;;) {
        if (p >= packed.size())
            return false;
        auto b = static_cast<unsigned char>(packed[p++]);
        if (b == END)
            return false;
        len += b;
        if (b != LONG_RUN)
            break;
    }
    if (len > packed.size() - p)
        return false;
    *col = packed.substr(p, len);
    *pos = p + len;
    return true;
}

std::vector<std::string_view> split(std::string_view packed)
{
    std::vector<std::string_view> cols;
    size_t pos = 0;
    std::string_view c;
    while (next_column(packed, &pos, &c))
        cols.push_back(c);
    return cols;
}

std::string pack(const std::vector<std::string_view> &cols)
{
    std::string out;
    for (std::string_view c : cols)
        append_column(out, c);
    out.push_back(static_cast<char>(END));
    return out;
}

} // namespace

int ItemList::index_of(const ListItem *item) const
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

std::string list_columns_pack(std::string_view tabbed)
{
    std::vector<std::string_view> cols;
    size_t start = 0;
    for (;;) {
        size_t tab = tabbed.find('\t', start);
        cols.push_back(tabbed.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return pack(cols);
}

std::string_view list_columns_get(std::string_view packed, int column)
{
    size_t pos = 0;
    std::string_view c;
    for (int i = 0; next_column(packed, &pos, &c); i++)
        if (i == column)
            return c;
    return {};
}

int list_columns_count(std::string_view packed) { return static_cast<int>(split(packed).size()); }

std::string list_columns_set(std::string_view packed, int column, std::string_view text)
{
    std::vector<std::string_view> cols = split(packed);
    if (column < 0)
        return std::string(packed);
    if (static_cast<size_t>(column) >= cols.size())
        cols.resize(static_cast<size_t>(column) + 1);
    cols[static_cast<size_t>(column)] = text;
    return pack(cols);
}

std::string_view list_item_column(const ListItem *item, int column)
{
    if (!item)
        return {};
    if (item->columns)
        return list_columns_get(item->text, column);
    return column == 0 ? std::string_view(item->text) : std::string_view();
}

void item_list_select_only(ItemList *list, int index)
{
    for (size_t i = 0; i < list->items.size(); i++) {
        uint32_t &f = list->items[i]->flags;
        f = static_cast<int>(i) == index ? f | LIST_ITEM_SELECTED : f & ~LIST_ITEM_SELECTED;
    }
}
