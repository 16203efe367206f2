#pragma once

// The item pictures of the tree pane: a strip of 4 pictures of 16 x 16
// pixels: closed folder, open folder, page with lines of text, page with a
// blue mark. The strip is registered on the first call.
const char* TreePicturesPath();
