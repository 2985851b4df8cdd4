/*
 * Builds each shared question once, on the first call, and returns a reference that stays valid
 * until the program ends; confirmed() asks such a question and reduces the answer to true or
 * false.
 */
#include "Questions.h"

namespace questions {

const Ui::Question& deleteItem()
{
    static const Ui::Question q{QStringLiteral("Are you sure you want to delete this item?"), Ui::Icon::Question,
                                Ui::Buttons::YesNo, QStringLiteral("Carefull"), Ui::Answer::No};
    return q;
}

const Ui::Question& deleteRecord()
{
    static const Ui::Question q{QStringLiteral("Are you sure you want to delete this record?"), Ui::Icon::Question,
                                Ui::Buttons::YesNo, QStringLiteral("Carefull!!"), std::nullopt};
    return q;
}

const Ui::Question& deleteUser()
{
    static const Ui::Question q{QStringLiteral("Are you Sure you want to Delete this Record"), Ui::Icon::Question,
                                Ui::Buttons::YesNo, QStringLiteral("Carefull!!"), Ui::Answer::No};
    return q;
}

// Any answer other than Yes counts as a refusal.
bool confirmed(const Ui::Question& q) { return Ui::Ask(q) == Ui::Answer::Yes; }

} // namespace questions
