/*
 * Builds and runs the completion screen: a scrolling column of title, picture, flying stars, stat
 * cards, daily note and buttons, with an effects layer drawn over it. A frame ticker turns elapsed
 * time into t, and applyTimeline hands t to each appearing part, while confetti and one haptic
 * tick per earned star fire as t passes their points. State container listeners re-run
 * applyPicture and applyTexts whenever the picture, catalogue, progress, daily picture or
 * localizations change. fitPictureBox sizes the picture box against the rest of the column and
 * runs again on each layout request of the content.
 */
#include "finish/complete_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <algorithm>

#include "analytics/analytics_activities.h"
#include "analytics/analytics_providers.h"
#include "app/localizations_provider.h"
#include "app/native_window_insets.h"
#include "app/router.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "canvas/effects_controller.h"
#include "canvas/effects_painter.h"
#include "canvas/sprites_provider.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/daily_picture.h"
#include "controls/artwork_archive_notice.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "controls/pill.h"
#include "export/picture_export.h"
#include "export/picture_print_button.h"
#include "finish/appear_box.h"
#include "finish/complete_timeline.h"
#include "finish/flying_stars.h"
#include "finish/picture_box.h"
#include "finish/stat_card.h"
#include "overlays/text_button.h"
#include "platform/state_container.h"
#include "screens/scroll_view.h"
#include "state/progress_store.h"

namespace tinterra {

using namespace theme::finish;

namespace {

// The effects over the whole screen; pointer input goes through to the screen below.
class EffectsLayer : public QWidget {
public:
    // Repaints on every change the controller reports; the mouse passes through to the scroller
    // below.
    EffectsLayer(const EffectsController& effects, QWidget* parent) : QWidget(parent), painter(effects) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&effects, &EffectsController::changed, this, qOverload<>(&QWidget::update));
    }
    void setSprites(SpritesPtr sprites) {
        // A null pointer turns painting off instead of drawing without sprites.
        hasSprites = static_cast<bool>(sprites);
        painter.setSprites(std::move(sprites));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hasSprites) return;
        QPainter target(this);
        painter.paint(target);
    }

private:
    EffectsPainter painter;
    bool hasSprites = false;
};

// Null when progress holds no record for the id; callers then show zero.
const PictureProgress* recordOf(StateContainer& container, const QString& id) {
    return container.read(progressProvider)->state().of(id.toStdString());
}

}  // namespace

CompleteScreen::CompleteScreen(StateContainer& state, Router& appRouter, FrameSource& frameSource, QString id,
                               HapticTick hapticTick, PickIndex pickIndex, QWidget* parent)
    : QWidget(parent),
      container(state),
      router(appRouter),
      frames(frameSource),
      pictureId(std::move(id)),
      haptic(std::move(hapticTick)),
      pick(std::move(pickIndex)),
      ticker(frameSource, [this](std::chrono::microseconds elapsed) { onTick(elapsed); }),
      fx(std::make_unique<EffectsController>(frameSource)) {
    setFocusPolicy(Qt::StrongFocus);  // Escape reaches the screen with no button focused
    build();
    const auto retext = [this](const auto&) { applyTexts(); };
    container.listen(pictureProvider(pictureId), this, [this](const auto&) { applyPicture(); });
    // The catalogue gives both the picture's aspect and its title, so both are reapplied.
    container.listen(catalogueProvider, this, [this](const auto&) {
        applyPicture();
        applyTexts();
    });
    const auto applySprites = [this](const AsyncValue<SpritesPtr>& sprites) {
        // Sprites still loading or failed reach the box and the layer as null.
        const SpritesPtr loaded = sprites.hasValue() ? sprites.value() : nullptr;
        box->setSprites(loaded);
        // effectsLayer is created as an EffectsLayer in build, which has already run.
        static_cast<EffectsLayer*>(effectsLayer)->setSprites(loaded);
    };
    container.listen(spritesProvider, this, applySprites);
    applySprites(container.read(spritesProvider));  // listeners hear only later changes
    container.listen(progressProvider, this, retext);
    container.listen(dailyPictureProvider, this, retext);
    container.listen(localizationsProvider, this, retext);
    // The first pass is made here; applyTimeline at t = 0 leaves every part hidden and the picture
    // not yet revealed.
    applyPicture();
    applyTexts();
    applyTimeline();
    ticker.start();
}

CompleteScreen::~CompleteScreen() {
    // Disposes both first, since the ticker's callback uses fx and the child widgets.
    ticker.dispose();
    fx->dispose();
}

void CompleteScreen::build() {
    setAutoFillBackground(false);
    scroller = new ScrollView(Qt::Vertical, frames, this);
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    // Side margins come from the theme; the top margin keeps the content below the native window
    // inset.
    centring->setContentsMargins(contentSide, NativeWindowInsets::topInset(), contentSide, 0);
    auto* column = new QWidget(page);
    // Caps the column at contentMaxWidth, however wide the page grows.
    column->setMaximumWidth(contentMaxWidth);
    centring->addWidget(column, 1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ArtworkArchiveNotice(container, column));
    layout->addSpacing(10);

    auto* heading = new QWidget;
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(4);
    titleText = new TextBlock(theme::text::headlineLarge, Qt::AlignHCenter);
    subtitleText = new TextBlock(paintedToday, Qt::AlignHCenter);
    headingLayout->addWidget(titleText);
    headingLayout->addWidget(subtitleText);
    // Title and subtitle are wrapped together so they fade and rise as one.
    titleBox = new AppearBox(heading, appearRise, column);
    layout->addWidget(titleBox);
    layout->addSpacing(14);

    box = new PictureBox(frames, column);
    layout->addWidget(box);
    layout->addSpacing(16);
    flying = new FlyingStars(column);
    layout->addWidget(flying);
    layout->addSpacing(14);

    auto* statsRow = new QWidget;
    auto* statsLayout = new QHBoxLayout(statsRow);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    statsLayout->setSpacing(statGap);
    timeStat = new StatCard(timerIcon, theme::colours::lightText, StatCardStyle::complete());
    scoreStat = new StatCard(starIcon, theme::colours::yellow, StatCardStyle::complete());
    mistakesStat = new StatCard(crossIcon, mistakesFew, StatCardStyle::complete());
    // The three cards share the row equally with stretch 1 each.
    for (StatCard* card : {timeStat, scoreStat, mistakesStat}) statsLayout->addWidget(card, 1);
    timeStat->setColour(theme::colours::lightText, true);
    scoreStat->setColour(theme::colours::yellow, true);
    statsBox = new AppearBox(statsRow, appearRise, column);
    layout->addWidget(statsBox);

    // A fixed 10-pixel gap above the daily note; applyTexts hides it together with the note.
    dailySpace = new QWidget(column);
    dailySpace->setFixedHeight(10);
    layout->addWidget(dailySpace);
    bonusNote = new Pill;
    bonusNote->setColour(bonusFill);
    bonusNote->setIcon(starIcon, bonusIcon, starGold);
    bonusNote->setTextColour(theme::colours::yellow);
    auto* noteRow = new QWidget;
    auto* noteLayout = new QHBoxLayout(noteRow);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(bonusNote, 0, Qt::AlignHCenter);
    dailyBox = new AppearBox(noteRow, appearRise, column);
    layout->addWidget(dailyBox);
    layout->addSpacing(16);

    auto* buttons = new QWidget;
    auto* buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    // Save, share and print side by side, so that the next step stays in view in a short window;
    // they wait for the picture to load.
    const QString id = pictureId;
    auto* keepRow = new QHBoxLayout;
    keepRow->setSpacing(10);
    saveButton = new PictureExportButton(container, frames, nullptr, id, false);
    shareButton = new PictureExportButton(container, frames, nullptr, id, true);
    printButton = new PicturePrintButton(container, frames, nullptr, id);
    keepRow->addWidget(saveButton, 1);
    keepRow->addWidget(shareButton, 1);
    keepRow->addWidget(printButton, 1);
    buttonsLayout->addLayout(keepRow);
    buttonsLayout->addSpacing(10);
    // Its label and tap action are set in applyTexts.
    nextPicture = new BigButton(QString(), {}, forwardIcon);
    buttonsLayout->addWidget(nextPicture);
    buttonsLayout->addSpacing(8);
    back = new TextButton(QString(), 0, backLink.colour);
    buttonsLayout->addWidget(back, 0, Qt::AlignHCenter);
    connect(back, &QAbstractButton::clicked, this, [this] { router.go(routes::library); });
    buttonsBox = new AppearBox(buttons, appearRise, column);
    layout->addWidget(buttonsBox);
    layout->addSpacing(8);  // no bottom inset on the desktop
    layout->addStretch(1);
    // The filter catches the content's layout requests, so the picture box is refitted whenever
    // the column's height changes.
    scroller->setContent(page);
    content = page;
    content->installEventFilter(this);

    // Created after the scroller and raised in placeLayers so the effects draw over everything.
    effectsLayer = new EffectsLayer(*fx, this);
    placeLayers();
}

void CompleteScreen::onTick(std::chrono::microseconds elapsed) {
    // With the 3.2-second timeline, 1.6 s elapsed gives t = 0.5; t is capped at 1.
    const double length =
        std::chrono::duration_cast<std::chrono::microseconds>(theme::finish::timeline).count();
    t = std::min(1.0, static_cast<double>(elapsed.count()) / length);
    // confettiDone makes the confetti and burst fire once, on the first tick past confettiAt; the
    // burst starts at the horizontal centre, burstY down the height.
    if (t > confettiAt && !confettiDone) {
        confettiDone = true;
        fx->confetti(width());
        fx->burst(QPointF(width() / 2.0, height() * burstY), burstColour, burstParticles, burstSpeed, 0,
                  burstLife);
    }
    const PictureProgress* record = recordOf(container, pictureId);
    const int earned = record ? static_cast<int>(record->lastStars) : 0;
    // buzzed only rises and never past the earned stars: with 2 earned, ticks past 0.42 and 0.54
    // buzz once each and 0.66 does not. A tick that passes two thresholds at once buzzes once.
    const int flown = complete::starIndexAt(t);
    if (flown > buzzed && flown <= earned) {
        buzzed = flown;
        if (haptic) haptic();
    }
    applyTimeline();
    // Stops once t reaches 1; applyTimeline has already put every part at its end.
    if (t >= 1) ticker.stop();
}

void CompleteScreen::applyTimeline() {
    titleBox->setAmount(complete::appearAt(t, complete::titleFrom));
    box->setReveal(complete::revealAt(t));
    flying->setTimeline(t);
    statsBox->setAmount(complete::appearAt(t, complete::statsFrom));
    dailyBox->setAmount(complete::appearAt(t, complete::dailyNoteFrom));
    buttonsBox->setAmount(complete::appearAt(t, complete::buttonsFrom));
}

void CompleteScreen::applyPicture() {
    const auto picture = container.read(pictureProvider(pictureId));
    // An error counts only once loading has stopped, so while a retry reloads, the problem is
    // hidden and the box shows again.
    if (picture.hasError() && !picture.isLoading()) {
        if (!problem) {
            // Made on the first failure and inserted just above the box in the column; its retry
            // invalidates the picture, whose listener runs this again.
            problem = new LoadProblem(
                container,
                container.read(localizationsProvider).text("complete_screen.the_picture_could_not_open"),
                [this] { container.invalidate(pictureProvider(pictureId)); }, {}, {}, box->parentWidget());
            auto* layout = static_cast<QVBoxLayout*>(box->parentWidget()->layout());
            layout->insertWidget(layout->indexOf(box), problem);
        }
        problem->show();
        box->hide();
        return;
    }
    if (problem) problem->hide();
    box->show();
    // Without a value the box and all three buttons get null, and the buttons wait.
    box->setPicture(picture.hasValue() ? picture.value() : nullptr);
    for (PictureExportButton* button : {saveButton, shareButton})
        button->setPicture(picture.hasValue() ? picture.value() : nullptr);
    printButton->setPicture(picture.hasValue() ? picture.value() : nullptr);
    // The aspect stays 1 when the catalogue is not loaded, lacks the id or gives a zero height;
    // 1200×800 gives 1.5.
    double aspect = 1;
    const auto catalogue = container.read(catalogueProvider);
    if (catalogue.hasValue())
        if (const PictureMeta* meta = catalogue.value()->find(pictureId.toStdString());
            meta && meta->height > 0)
            aspect = static_cast<double>(meta->width) / static_cast<double>(meta->height);
    pictureAspect = aspect;
    fitPictureBox();
}

// The picture takes its share of the height but gives way, down to its least, so that the
// buttons below it are in view without scrolling.
// It is fitted again whenever the column's content changes height (a text, a note appearing).
void CompleteScreen::fitPictureBox() {
    // Before the first resize the height is 0, and the theme's window height is used.
    const int screen = height() > 0 ? height() : theme::metrics::windowHeight;
    const int wanted = complete::pictureBoxHeight(screen);
    const int contentWidth = scroller->width() > 0 ? scroller->width() : theme::metrics::windowWidth;
    // heightForWidth gives −1 when the content has no height-for-width, and its size hint is used
    // then.
    const int forWidth = content->heightForWidth(contentWidth);
    const int whole = forWidth >= 0 ? forWidth : content->sizeHint().height();
    // others is the column's height without the box's own; example: an 800-pixel screen whose
    // 900-pixel column holds a 300-pixel box leaves 200, then held between boxMin and wanted.
    const int others = whole - (box->isHidden() ? 0 : box->minimumHeight());
    const int fitted = std::clamp(screen - others, theme::finish::boxMin, wanted);
    // Only a change is applied: the box's new height asks for another layout, which comes back here.
    if (fitted == box->minimumHeight() && fitted == box->maximumHeight() && shapedAspect == pictureAspect)
        return;
    // Records the aspect given, so a later aspect change alone reshapes the box.
    shapedAspect = pictureAspect;
    box->setShape(fitted, pictureAspect);
}

bool CompleteScreen::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base result, so the event still goes on to the content.
    if (watched == content && event->type() == QEvent::LayoutRequest) fitPictureBox();
    return QWidget::eventFilter(watched, event);
}

void CompleteScreen::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    const ProgressState& progress = container.read(progressProvider)->state();
    const PictureProgress* record = progress.of(pictureId.toStdString());
    const auto catalogue = container.read(catalogueProvider);
    const PictureMeta* meta =
        catalogue.hasValue() ? catalogue.value()->find(pictureId.toStdString()) : nullptr;

    titleText->setText(messages.text("complete_screen.complete"));
    QString line =
        messages.text("common.painted_today", {{QStringLiteral("count"), qlonglong(progress.paintedToday)}},
                      static_cast<double>(progress.paintedToday));
    // The picture's title follows a middle dot only once the catalogue has the picture.
    if (meta) line += QStringLiteral(" · ") + messages.picture(meta->id, QString::fromStdString(meta->title));
    subtitleText->setText(line);

    // Without a record no stars fly and every stat shows zero.
    flying->setStars(record ? static_cast<int>(record->lastStars) : 0);
    const std::int64_t mistakes = record ? record->lastMistakes : 0;
    timeStat->setTexts(messages.duration(record ? record->lastTimeMs : 0),
                       messages.text("complete_screen.time"));
    scoreStat->setTexts(messages.number(static_cast<double>(record ? record->lastScore : 0)),
                        messages.text("complete_screen.score"));
    mistakesStat->setTexts(messages.number(static_cast<double>(mistakes)),
                           messages.text("complete_screen.mistakes"));
    // Mistakes above mistakesWarnAbove switch the card to the warning colour.
    mistakesStat->setColour(mistakes > mistakesWarnAbove ? mistakesMany : mistakesFew, true);

    const auto daily = container.read(dailyPictureProvider);
    // The note shows only when the daily picture has loaded without error and its id is this
    // picture's.
    const bool dailyToday =
        daily.hasValue() && !daily.hasError() && daily.value().id == pictureId.toStdString();
    dailySpace->setVisible(dailyToday);
    dailyBox->setVisible(dailyToday);
    bonusNote->setLabel(messages.text("complete_screen.daily_picture_bonus_star_earned"));

    nextPicture->setLabel(messages.text("complete_screen.next_picture"));
    // Without a catalogue the button gets an empty action; next also returns early then.
    nextPicture->setOnTap(catalogue.hasValue() ? std::function<void()>([this] { next(); })
                                               : std::function<void()>());
    back->setText(messages.text("complete_screen.back_to_library"));
    back->setAccessibleName(back->text());
    // The new text can change the button's width, so its layout is redone before the box is
    // refitted.
    back->updateGeometry();
    fitPictureBox();
}

void CompleteScreen::next() {
    const auto catalogue = container.read(catalogueProvider);
    if (!catalogue.hasValue()) return;
    const std::shared_ptr<ProgressStore> store = container.read(progressProvider);
    // chooseNextPicture picks with pick; no result sends the player to the library.
    const std::optional<NextPicture> chosen =
        chooseNextPicture(*catalogue.value(), store->state(), pictureId.toStdString(), pick);
    if (!chosen) {
        router.go(routes::library);
        return;
    }
    // A replay is counted in analytics and its progress reset before the paint screen opens it.
    if (chosen->replay) {
        const PictureMeta* meta = catalogue.value()->find(chosen->id);
        container.read(analyticsProvider)->counts().replay(pictureActivity(meta));
        store->resetForReplay(chosen->id);
    }
    router.replace(routes::paintPath(QString::fromStdString(chosen->id)));
}

void CompleteScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLayers();
    fitPictureBox();
}

void CompleteScreen::placeLayers() {
    // Both layers cover the whole screen; raise keeps the effects above the scroller.
    scroller->setGeometry(rect());
    effectsLayer->setGeometry(rect());
    effectsLayer->raise();
}

void CompleteScreen::keyPressEvent(QKeyEvent* event) {
    // Escape leaves as "Back to Library" does.
    if (event->key() == Qt::Key_Escape) {
        router.go(routes::library);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CompleteScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The glow's centre is offset from the middle by glowCentreY of half the height: 0.2 on a
    // 600-pixel screen puts it at y = 360.
    const QPointF centre(width() / 2.0, height() / 2.0 * (1 + glowCentreY));
    // The gradient's radius is measured against the shorter side, as an alignment-based one is.
    QRadialGradient glow(centre, glowRadius * std::min(width(), height()));
    glow.setColorAt(0, glowTop);
    glow.setColorAt(1, theme::colours::background);
    // The solid fill first, then the gradient, which fades to the same background colour at its
    // radius.
    painter.fillRect(rect(), theme::colours::background);
    painter.fillRect(rect(), glow);
}

}  // namespace tinterra
