#pragma once
// The questions the entry windows share, each with the button that Enter
// presses on it. A window that asks one of them calls Ui::Ask with it; a
// window with a question of its own describes it the same way.
#include "platform/Ui.h"

namespace questions {

// The delete of a line of an entry grid (list masters, rate and group lists,
// bill lines): "Are you sure you want to delete this item?", title
// "Carefull", No preselected.
const Ui::Question& deleteItem();

// The delete of the shown record by the entry machinery and of a year:
// "Are you sure you want to delete this record?", title "Carefull!!", Yes
// first.
const Ui::Question& deleteRecord();

// The delete of a user: "Are you Sure you want to Delete this Record", title
// "Carefull!!", No preselected.
const Ui::Question& deleteUser();

// True when the answer to the question is Yes.
bool confirmed(const Ui::Question& q);

} // namespace questions
