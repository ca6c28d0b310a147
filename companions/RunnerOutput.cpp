#include "companions/RunnerOutput.h"

#include "editor/TextWindow.h"
#include "platform/Services.h"

namespace RunnerOutput {

void intoNewDocument(const CommandLine &command)
{
    const CommandResult result = Services::processes().run(command.program, command.arguments);
    // A tool that was never started has only our own message to show.
    const QString text =
        result.bytes.isEmpty() ? result.output : CommandLines::outputText(result.bytes, result.cutNote);
    TextWindow::create().TextField().setText(text);
}

} // namespace RunnerOutput
