// A ReaderState of a test's own for files that cannot include reader_state.h
// (its list item type meets the list view's): made with the main menu's
// shortcut table and default keys, and whatever readerState held before is
// put back when the scope ends.
#pragma once

class ReaderStateScope {
public:
    ReaderStateScope();
    ~ReaderStateScope();
    ReaderStateScope(const ReaderStateScope &) = delete;
    ReaderStateScope &operator=(const ReaderStateScope &) = delete;
    bool ok() const { return ok_; }

private:
    void *saved_ = nullptr;
    bool ok_ = false;
};
