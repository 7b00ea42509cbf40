// The script language as the help prints it, from the tables of words.

#include "app/HelpText.h"
#include "app/scenario/ScenarioWords.h"

namespace busrun::scenario {

// Builds the text from the joined tables in their order, so a new row appears here without a
// change to this function. Usage and help are printed as written in the row.
std::string scriptHelp() {
    std::string help = wrapped("Scenario scripts (busrun --headless --script FILE): one command a line; # starts a "
                               "comment. Words are split at white space; a JSON text in double quotes is one word.",
                               0) +
                       "\nCommands:\n";
    for (const CommandWord& c : commandWords()) help += helpEntry(c.usage, c.help);
    help += "\nExpressions (in print and expect):\n";
    for (const ExpressionWord& e : expressionWords()) help += helpEntry(e.usage, e.help);
    // The form for fields is added by hand, after the rows of the expression tables.
    help += helpEntry("Class.field, Class.field@PATH",
                      "a field of the first live component of the class, or of the one on that object");
    return help;
}

}  // namespace busrun::scenario
