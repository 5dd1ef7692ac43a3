#pragma once

#include <QAbstractButton>
#include <string>

#include "create/create_style.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class ModalDialog;
class StateContainer;

// The small round delete button in a corner of a creation's tile.
class DeleteBadge : public QAbstractButton {
    Q_OBJECT

public:
    explicit DeleteBadge(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Sits in the top corner at the end of the reading direction of a card `cardSide` wide.
    void placeOnCard(int cardSide);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DeleteBadgeStyle style;
    bool hovered = false;
};

// Asks "Delete this picture?" over the window holding `anchor`; "Delete" deletes the creation
// with its painting and finished image, "Keep it" (or closing the dialog) leaves it.
ModalDialog* askToDeleteCreation(QWidget* anchor, StateContainer& container, FrameSource& frames,
                                 std::string id);

}  // namespace tinterra
