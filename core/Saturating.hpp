#pragma once
// Whole-number arithmetic on stored and loaded values: a save or an asset may hold anything up to INT_MAX,
// so sums and products stop at the int range instead of wrapping (undefined behaviour).

#include <climits>

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

constexpr int SaturatingMul(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a > 0) == (b > 0) ? INT_MAX : INT_MIN;
}

static_assert(SaturatingAdd(INT_MAX, 1) == INT_MAX && SaturatingAdd(INT_MIN, -1) == INT_MIN);
static_assert(SaturatingMul(INT_MAX, 200) == INT_MAX && SaturatingMul(-INT_MAX, 200) == INT_MIN);
