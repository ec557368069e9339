/*
 * Checks that logging an empty line returns normally.
 */
#include <gtest/gtest.h>

#include "platform/sys/Log.h"

TEST(Log, WritesWithoutCrashingOnEmptyText) { plat::LogLine(""); }
