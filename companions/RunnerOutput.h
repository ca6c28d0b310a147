#pragma once

#include "companions/model/CommandLine.h"

// The runners' one step: runs the tool (no shell, bounded, standard input /dev/null) and opens
// its output, decoded as a document file would be, in a new document window.
namespace RunnerOutput {

void intoNewDocument(const CommandLine &command);

} // namespace RunnerOutput
