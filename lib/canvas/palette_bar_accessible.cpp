/*
 * Exposes the painted palette strip to screen readers. A factory installed once gives Qt a group
 * interface for each PaletteBar, and that group lists one button interface per unfinished colour.
 * It asks the bar afresh for the colours, geometry, labels and selection on every query. Button
 * interfaces are made on first use, kept by colour for the group's lifetime and released with it.
 * Pressing a button calls the bar's selectColour.
 */
#include "canvas/palette_bar_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <map>

#include "canvas/palette_bar.h"
#include "game/paint_controller.h"

namespace tinterra {
namespace {

// One chip: painted, so it has no widget of its own. It stays valid while its colour is
// unfinished; a completed chip leaves the bar's children.
class ChipAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ChipAccessible(PaletteBar* owner, int index) : bar(owner), colour(index) {}

    // QPointer becomes null once the bar is destroyed, so a chip still held by a screen reader
    // then reports invalid instead of reaching the widget.
    bool isValid() const override { return bar && !bar->isDone(colour); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar ? bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) return {};
        return bar->chipLabel(colour);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRectF local = bar->chipButtonRect(colour);
        // Only the top-left corner is mapped to screen coordinates; the size carries over
        // unchanged.
        return QRect(bar->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = bar->controller().selected() == colour;
        const QRectF shown = bar->chipButtonRect(colour);
        // Only a chip scrolled wholly past either side of the widget is marked offscreen; a partly
        // visible one is not.
        state.offscreen = shown.right() < 0 || shown.left() > bar->width();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Offering the action interface is how a screen reader's press reaches doAction.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (isValid() && action == pressAction()) bar->selectColour(colour);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PaletteBar> bar;
    int colour;
};

// The bar: its children are the chips of the unfinished colours, left to right.
class BarAccessible final : public QAccessibleWidget {
public:
    explicit BarAccessible(PaletteBar* bar) : QAccessibleWidget(bar, QAccessible::Grouping) {}

    ~BarAccessible() override {
        // Releases every interface chipFor registered, including those whose colours have since
        // completed.
        for (const auto& [colour, id] : chips) QAccessible::deleteAccessibleInterface(id);
    }

    // Counted afresh on each call, so completing a colour shrinks the list and moves later chips
    // down one index.
    int childCount() const override { return static_cast<int>(paletteBar()->unfinishedColours().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<int> colours = paletteBar()->unfinishedColours();
        if (index < 0 || index >= static_cast<int>(colours.size())) return nullptr;
        return chipFor(colours[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Matching by pointer works because chipFor returns the same object for a colour every
        // time.
        for (int index = 0; index < childCount(); ++index)
            if (this->child(index) == child) return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface* chip = child(index);
            // x and y are screen coordinates, compared against each chip's rect, which is already
            // global.
            if (chip->rect().contains(x, y)) return chip;
        }
        return nullptr;
    }

private:
    PaletteBar* paletteBar() const { return static_cast<PaletteBar*>(widget()); }

    // Chip interfaces are made on first use and kept, so a screen reader sees stable objects.
    QAccessibleInterface* chipFor(int colour) const {
        const auto found = chips.find(colour);
        // Keyed by colour, not index: with colours 0 to 5 unfinished, colour 5 is child 5; after
        // colour 2 completes it is child 4 but keeps its interface.
        if (found != chips.end()) return QAccessible::accessibleInterface(found->second);
        auto* chip = new ChipAccessible(paletteBar(), colour);
        chips.emplace(colour, QAccessible::registerAccessibleInterface(chip));
        return chip;
    }

    mutable std::map<int, QAccessible::Id> chips;
};

QAccessibleInterface* paletteBarFactory(const QString& className, QObject* object) {
    // Any other class or object gets nullptr, leaving it to other factories or Qt's defaults.
    if (className == QLatin1String(PaletteBar::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new BarAccessible(static_cast<PaletteBar*>(object));
    return nullptr;
}

}  // namespace

void installPaletteBarAccessibility() {
    // A function-local static runs its initialiser once, even across threads, so repeated calls
    // add the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(paletteBarFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace tinterra
