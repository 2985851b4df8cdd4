#pragma once
// The windows the program names but does not have yet, in plain words.
void describePlannedWindows();
