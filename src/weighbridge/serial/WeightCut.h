#pragma once
// Cutting the weight out of the text the indicator sent, and the number a
// capture button takes from it. No port, no widgets.
#include <QString>
#include <optional>

struct CutRule {
    int resultLen = 0;    // a text is cut only when it is longer than this
    int start = 0;        // position, from 1, of the weight's first character
    int less = 1;         // the weight is resultLen - less characters long
    bool reverse = false; // the weight's characters arrive in reverse order
};

// The weight text of one received text, or nullopt when the shown weight must
// stay as it is: the text is not longer than resultLen, or the cut starts
// before position 1 or has a negative length. A cut that reaches past the end
// of the text takes what there is (an empty text when it starts beyond it).
std::optional<QString> cutWeight(const QString& received, const CutRule& rule);

// A cut that stands for a weight: blanks around it allowed, an optional sign,
// then digits (at least one) with at most one decimal point; nothing else.
bool isWeightText(const QString& cut);

// The weight text of one complete frame of the indicator: its cut, when that
// is a weight; nullopt when the frame gives none (too short, a cut out of
// range, or not digits where the weight stands).
std::optional<QString> frameWeight(const QString& frame, const CutRule& rule);

// The weight a capture button takes from the shown weight text: the numeric
// value of its leading number in whole kilograms ("######0"), 0 when it has
// none.
qint64 capturedWeight(const QString& weightText);
