// Image widgets drawn through the toolkit's shaders on Mesa from the sample atlas (point filtering, one UI
// unit per pixel).

#include <gtest/gtest.h>
