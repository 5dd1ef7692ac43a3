#pragma once

#include <QAbstractButton>
#include <QPointer>

#include "language/language_list.h"  // QPointer needs the whole type

namespace tinterra {

class FrameSource;
class StateContainer;

// The 48 x 48 globe button that opens the language list in a sheet from the bottom of the
// window. Its tooltip ("Language") follows the game's language.
class LanguageButton : public QAbstractButton {
    Q_OBJECT

public:
    LanguageButton(StateContainer& container, FrameSource& frames, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The list this button opened, while its sheet is open.
    LanguageList* openList() const { return list; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showList();

    StateContainer& container;
    FrameSource& frames;
    QPointer<LanguageList> list;
};

}  // namespace tinterra
