#pragma once

#include <QProxyStyle>

namespace widgets {

// The style the toolkit chose, as the program uses it: the same in every
// drawing, except that the pictures of a toolbar's extension button (the
// button shown only when a toolbar's buttons do not fit) are read when the
// button is first drawn. Every toolbar makes that button, and reading its
// pictures at once made the toolkit load all its image plugins at the start.
class ProgramStyle : public QProxyStyle {
public:
    // Takes base over, as QProxyStyle does.
    explicit ProgramStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Puts ProgramStyle over the application's style; called once, after the
// application is made and before any window.
void useProgramStyle();

} // namespace widgets
