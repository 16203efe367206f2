#pragma once

// The margin pictures of the text view: a strip of 14 pictures of 16 x 16
// pixels; discs with the digits 1-9 and 0 at positions 3-12, a plain disc
// at 13. The strip is registered on the first call.
const char* MarkPicturesPath();
// The cursor over the margin: a white arrow pointing up and to the right,
// 16 x 16, its hot spot at the tip (12, 0).
const char* MarginCursorPath();
