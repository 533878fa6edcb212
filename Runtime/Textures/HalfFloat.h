#pragma once
// IEEE 754 half precision <-> single precision, by table: the float path of the blitter converts
// every half channel through these.

#include <cstdint>

float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);
// Fills both tables; runs during static initialisation, callable again at no cost.
void InitHalfTables();
