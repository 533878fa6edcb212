#pragma once
// Screen capture at present: the managed CaptureScreenshot only records a request (RequestScreenCapture
// in platform/ios/Screen.h); the present path asks IsScreenshotPending and calls CaptureScreenshot while
// the frame is still in the back buffer. The pixels are read back on the main thread; the RGB24
// conversion, the PNG encoding and the file write run on one writer thread.

#include <cstdint>

// A capture waits for the next present.
bool IsScreenshotPending();
// Performs the pending capture and clears it. A super size below 2 reads the window rectangle of the
// back buffer once; n of 2 or more renders the on-screen cameras, the GUI and the screen-space canvases
// n x n times with sub-pixel shifted projections and interleaves the passes into an image n times
// larger each way. Nothing to read (or no memory for the image) logs "Failed to capture screen shot".
void CaptureScreenshot();
// Waits until the writer thread has stored the previous file (before each write and at shutdown).
void WaitForScreenshotWriter();
// The player's shutdown waits for the writer through its seam.
void InstallScreenshotSeams();

// The bytes a capture of width x height pixels at a super size holds while it is made (the result and,
// for super sizes, one tile), computed in 64 bits; 0 when a side of the result does not fit an image.
uint64_t ScreenshotCaptureBytes(int32_t width, int32_t height, int32_t superSize);
