#pragma once

#include "platform/jet/ast.h"
#include "platform/jet/tokenizer.h"

namespace jet {

// Reads one statement of the old dialect into its syntax tree. Raises
// vb::Error (SyntaxError) on anything malformed and on a second statement
// after a ";".
ast::Statement parseStatement(const QList<Token>& tokens);

} // namespace jet
