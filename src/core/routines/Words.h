#pragma once
// The rupee amount in words printed on bills, in the Indian grouping (crore,
// lakh, thousand, hundred), exactly as the bills have always printed it:
// usually with a leading space and a double space after a round tens word
// (1250 gives " One Thousand Two Hundred Fifty  Only"). The paise are not
// spelled.
#include "Decimal.h"

#include <QString>

// 0 gives "". Less than one rupee gives " Only". The amount is first rounded
// to paise (half away from zero), so 0.995 counts as one rupee.
// 100 crore and more: the number of crores is spelled in the same words
// (" One Hundred Fifty  Crore Only" for 150 crore). A negative amount gives
// " Minus" followed by the words of its size.
QString AmountInWords(const Decimal& amount);
