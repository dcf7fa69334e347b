#pragma once

#include "platform/jet/ast.h"
#include "platform/jet/dialect.h"
#include "platform/jet/schema.h"

namespace jet {

// Writes the syntax tree of one statement as SQLite text, resolving the old
// engine's loose naming against the connection's tables.
Statement writeStatement(const ast::Statement& statement, Schema& schema, const TranslateOptions& options);

// The names under which prepareConnection registers the helpers the
// translated text calls.
QString registeredFunctionName(const QString& jetName);   // empty when the name is not one of ours

} // namespace jet
