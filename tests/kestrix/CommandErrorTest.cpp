/*
 * Checks that commandErrorText joins prefix, message, two spaces, "@" and the bracketed file and
 * line, even for an empty message and a line beyond the signed 32-bit range.
 */
#include "CommandError.h"

#include <gtest/gtest.h>

TEST(CommandErrorTest, JoinsPrefixMessageSourceAndLine) {
    EXPECT_STREQ(commandErrorText("Error loading Kestrix scripts.", ".\\KestrixCmd", 707).asChar(),
                 "[Kestrix] Error loading Kestrix scripts.  @ [File: .\\KestrixCmd Line:707]");
    EXPECT_STREQ(commandErrorText("", ".\\KestrixCmd", 4000000000u).asChar(),
                 "[Kestrix]   @ [File: .\\KestrixCmd Line:4000000000]");
}
