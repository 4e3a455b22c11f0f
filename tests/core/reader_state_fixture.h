// A test's own ReaderState: whatever readerState held before is set aside
// for the test and put back after it, so that no test sees another's state
// and none leaves its own behind.
#pragma once

#include <gtest/gtest.h>

#include "reader/core/reader_state.h"

class ReaderStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = readerState;
        readerState = nullptr;
        ASSERT_TRUE(createReaderState());
    }
    void TearDown() override
    {
        freeReaderState();
        readerState = saved_;
    }
    // Starts again from a new record within the same test.
    void renewReaderState()
    {
        freeReaderState();
        ASSERT_TRUE(createReaderState());
    }
    ReaderState &rs() { return *readerState; }

private:
    ReaderState *saved_ = nullptr;
};
