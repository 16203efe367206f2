#pragma once

#include "res/ResourceIds.h"

// What a command does to the document, for the time its tree is being read.
enum class CommandKind {
    // Leaves the text as it is: runs at once (moving about, copying,
    // finding, printing, settings; opening another file, which abandons the
    // reading first).
    Reads,
    // Ends the program: the reading is abandoned first.
    Quits,
    // May change the text or needs the tree (typing, paste, undo, the XML
    // commands, saving): waits for the reading to end. Also any command not
    // listed.
    Edits,
};

CommandKind KindOfCommand(UINT nID);
