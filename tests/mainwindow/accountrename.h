#pragma once

// The code of a year's account changed as the user changes it: through the
// accounts list and its editor, agreeing that the account's documents follow.

#include "mainwindow/MDIForm1.h"
#include "numbering/frmConti.h"
#include "numbering/frmModConto.h"
#include "platform/ui/scriptedui.h"
#include "platform/widgets/flexgrid.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace hub {

inline void renameAccount(MDIForm1& main, ui::ScriptedUi& ui, const QString& from, const QString& to)
{
    main.CaricaConti();
    auto* conti = dynamic_cast<frmConti*>(main.ActiveForm());
    ASSERT_NE(conti, nullptr);
    for (int row = 1; row < conti->fxg()->rows(); ++row)
        if (conti->fxg()->textMatrix(row, 0) == from)
            conti->fxg()->setRow(row);
    conti->Modifica();
    auto* editor = static_cast<frmModConto*>(conti->editor());
    ASSERT_NE(editor, nullptr);
    editor->txtConto_ID->setText(to);
    ui.answerMessage(ui::vbYes);   // ATTENZIONE: the documents follow
    editor->Salva();
}

} // namespace hub
