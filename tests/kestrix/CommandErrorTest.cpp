#include "CommandError.h"

#include <gtest/gtest.h>

TEST(CommandErrorTest, JoinsPrefixMessageSourceAndLine) {
    EXPECT_EQ(commandErrorText("Error loading Kestrix scripts.", ".\\KestrixCmd", 707).str(),
              "[Kestrix] Error loading Kestrix scripts.  @ [File: .\\KestrixCmd Line:707]");
    EXPECT_EQ(commandErrorText("", ".\\KestrixCmd", 4000000000u).str(),
              "[Kestrix]   @ [File: .\\KestrixCmd Line:4000000000]");
}
