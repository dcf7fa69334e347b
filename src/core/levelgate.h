#pragma once

// The one check of the user's level that every operation which writes makes
// for itself, whatever state its menu item or button is in: level 1 views
// and prints only, level 2 changes data, level 3 also manages the users.
namespace levelgate {

// The user may change data (level 2 or 3).
bool mayChangeData();
// The user may manage the users (level 3).
bool mayManageUsers();

// True when the user may change data; otherwise tells the user so
// ("Utente non autorizzato" in the error box) and returns false.
bool allowChange();
// The same for the users' management.
bool allowUserManagement();

} // namespace levelgate
