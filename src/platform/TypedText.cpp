/*
 * Cleans what goes into a text box by means of a validator that rewrites the text before judging
 * it. The two switches share one validator per box, so they can be set in either order, and the
 * validator found on the box is wrapped and asked last.
 */
#include "TypedText.h"

#include "DirectionMarks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

class TypedTextValidator : public QValidator {
public:
    TypedTextValidator(QLineEdit* box, const QValidator* before) : QValidator(box), m_before(before) {}
    void setCapitals() { m_capitals = true; }
    void setCode() { m_code = true; }

    State validate(QString& input, int& pos) const override
    {
        // Each side of the cursor is cleaned apart so that the cursor keeps its place: with one
        // mark among three characters before it, pos goes from 3 to 2.
        if (m_code) {
            const QString before = WithoutInvisibleMarks(input.left(pos));
            input = before + WithoutInvisibleMarks(input.mid(pos));
            pos = int(before.size());
        }
        if (m_capitals)
            input = input.toUpper();
        return m_before ? m_before->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (m_before)
            m_before->fixup(input);
    }

private:
    QPointer<const QValidator> m_before;
    bool m_capitals = false;
    bool m_code = false;
};

TypedTextValidator* typedValidator(QLineEdit* box)
{
    // Finding our own validator here keeps a second call from wrapping the first.
    if (auto* v = dynamic_cast<TypedTextValidator*>(const_cast<QValidator*>(box->validator())))
        return v;
    auto* v = new TypedTextValidator(box, box->validator());
    box->setValidator(v);
    return v;
}

} // namespace

void typesCapitals(QLineEdit* box)
{
    if (box)
        typedValidator(box)->setCapitals();
}

void keepsNoInvisibleMarks(QLineEdit* box)
{
    if (box)
        typedValidator(box)->setCode();
}

void keepsNoInvisibleMarks(QComboBox* box)
{
    if (box)
        keepsNoInvisibleMarks(box->lineEdit());
}
