#pragma once

#include <QAbstractButton>

#include "create/create_style.h"

namespace tinterra {

class Router;
class StateContainer;

// The Library's way into the create screen: a card with a photo icon, what creating does and
// a "Create" chip. Tapping it opens "/create".
class CreateCard : public QAbstractButton {
    Q_OBJECT

public:
    CreateCard(StateContainer& container, Router& router, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QString& title() const { return heading; }

protected:
    bool hitButton(const QPoint& point) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relabel();
    QRect cardRect() const;
    int cardHeight() const;

    StateContainer& container;
    CreateCardStyle style;
    QString heading;
    QString detail;
    QString action;
};

}  // namespace tinterra
