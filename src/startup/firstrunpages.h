#pragma once

#include "startup/firstrunwindows.h"

// The information page and the database chooser as the database choice
// shows them. Install once, before the start: startup::setFirstRunWindows(&pages).
class FirstRunPages : public startup::FirstRunWindows {
public:
    QString showInfoSetup(const QString& titolo, const QString& info, const QString& ricorda) override;
    startup::DatabaseChooserAnswer showDatabaseChooser() override;
};
