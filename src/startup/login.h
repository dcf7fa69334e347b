#pragma once

// The login: who works with the program and at which level.
namespace ModApertura {

// Asks for a name and a password (at most three refused attempts) and sets
// ModGlobali::LoginUtente and ModGlobali::LivelloUtente. True when the
// program may go on: no users defined, an accepted empty login (NO_LOGIN,
// level 1) or a valid login; False when the user cancelled, after the third
// refusal, or when the users could not be read.
bool Entrata();

} // namespace ModApertura
