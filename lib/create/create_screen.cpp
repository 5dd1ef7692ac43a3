/*
 * Builds the create screen and keeps it in step with a PhotoConversion that holds the photo, the
 * chosen size and number of colours, and the converted picture. Opening, conversion signals,
 * choice changes, language changes, problems and keeping all end in refresh(), which rewrites the
 * visible state from the conversion and two fields, keepRunning and problemKey: texts, which parts
 * show, and which buttons get a tap action. A photo handed through the shared PendingPhoto is
 * taken at construction and again each time it signals. create() keeps the picture in a guarded
 * coroutine and, on success, replaces this route with the painting.
 */
#include "create/create_screen.h"

#include <QBoxLayout>

#include "app/icon_button.h"
#include "app/localizations_provider.h"
#include "app/router.h"
#include "app/text_block.h"
#include "catalogue/creation_store.h"
#include "controls/big_button.h"
#include "controls/pill.h"
#include "create/colour_slider.h"
#include "create/pending_photo.h"
#include "create/photo_drop_area.h"
#include "create/picture_preview.h"
#include "create/size_chips.h"
#include "creations/creations.h"
#include "photo/picture_text.h"
#include "platform/owner_guard.h"
#include "platform/state_container.h"

namespace tinterra {

namespace {

// A photo that is too big gets its own message; every other refusal gets the one about a file that
// cannot be opened.
std::string_view problemFor(PhotoProblem problem) {
    return problem == PhotoProblem::tooBig ? "create_screen.this_photo_is_too_big_pick_a_smaller_one"
                                           : "create_screen.this_file_is_not_a_photo_we_can_open";
}

}  // namespace

CreateScreen::CreateScreen(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                           PhotoPicker photoPicker, PhotoWork photoWork, QWidget* parent)
    : QWidget(parent),
      container(state),
      router(appRouter),
      frames(frameSource),
      picker(std::move(photoPicker)),
      pending(container.read(pendingPhotoProvider)),
      photos(new PhotoConversion(std::move(photoWork), this)) {
    // The screen fills its own background with the theme's background colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::colours::background);
    setPalette(palette);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(style.side, style.top, style.side, style.bottom);
    outer->setSpacing(0);
    closeButton = new IconButton(create_icons::close, {}, this);
    connect(closeButton, &QAbstractButton::clicked, this, [this] { close(); });
    outer->addWidget(closeButton, 0, Qt::AlignLeading);

    auto* page = new QWidget(this);
    page->setMaximumWidth(style.maxWidth);
    outer->addWidget(page, 1, Qt::AlignHCenter);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style.introGap);
    title = new TextBlock(style.title);
    intro = new TextBlock(style.intro);
    hint = new TextBlock(style.hint);
    message = new TextBlock(style.problem);
    // The problem line stays hidden until refresh() finds a problem key set.
    message->hide();
    column->addWidget(title);
    column->addWidget(intro);
    column->addWidget(hint);
    column->addSpacing(style.sectionGap - style.introGap);
    column->addWidget(message);

    drop = new PhotoDropArea(page);
    // This first tap action is replaced in refresh(), which sets or clears it by whether the
    // screen is idle.
    drop->pickButton()->setOnTap([this] { pickPhoto(); });
    column->addWidget(drop, 1);

    work = new QWidget(page);
    workLayout = new QBoxLayout(QBoxLayout::LeftToRight, work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(style.controlsGap);
    picture = new PicturePreview(work);
    workLayout->addWidget(picture, 1);
    // buildChoices parents its panel to `work`, so `work` must exist before this call.
    choices = buildChoices();
    workLayout->addWidget(choices);
    column->addWidget(work, 1);

    // A photo that opens clears any earlier problem before the screen is refreshed.
    connect(photos, &PhotoConversion::opened, this, [this] {
        problemKey.clear();
        refresh();
    });
    connect(photos, &PhotoConversion::refused, this,
            [this](PhotoProblem refusal) { showProblem(problemFor(refusal)); });
    connect(photos, &PhotoConversion::converted, this, [this] { refresh(); });

    // relabel() ends in refresh(), which touches every widget, so it must come after all of them
    // are built.
    relabel(container.read(localizationsProvider));
    container.listen(localizationsProvider, this,
                     [this](const GameLocalizations& messages) { relabel(messages); });
    connect(pending.get(), &PendingPhoto::handed, this, [this] { takePending(); });
    // Takes a photo that was handed over before this screen existed; later ones arrive through the
    // signal.
    takePending();
    refresh();
}

CreateScreen::~CreateScreen() = default;

QWidget* CreateScreen::buildChoices() {
    auto* panel = new QWidget(work);
    panel->setFixedWidth(style.controlsWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style.labelGap);

    sizeLabel = new TextBlock(style.label);
    column->addWidget(sizeLabel);
    sizes = new SizeChips(
        {},
        [this](int cells) {
            // A size tap keeps the current number of colours and changes only the cells.
            setChoice({cells, photos->choice().colours});
        },
        panel);
    column->addWidget(sizes);
    column->addSpacing(style.choiceGap - style.labelGap);

    auto* colourLine = new QHBoxLayout;
    colourLine->setSpacing(style.labelGap);
    coloursLabel = new TextBlock(style.label);
    coloursCount = new TextBlock(style.count, Qt::AlignTrailing);
    colourLine->addWidget(coloursLabel, 1);
    colourLine->addWidget(coloursCount, 1);
    column->addLayout(colourLine);
    colours = new ColourSlider(panel);
    colours->setRange(minColours, maxColours);
    column->addWidget(colours);
    connect(colours, &QAbstractSlider::valueChanged, this, [this](int value) {
        // The slider keeps the current size and changes only the number of colours; refresh()
        // blocks this signal while it syncs the slider, so that sync does not call setChoice
        // again.
        setChoice({photos->choice().cells, value});
    });

    column->addStretch(1);
    pickAnother = new BigButton(
        {}, [this] { pickPhoto(); }, create_icons::addPhoto, true, panel);
    column->addWidget(pickAnother);
    column->addSpacing(style.buttonGap - style.labelGap);
    createAction = new BigButton({}, {}, create_icons::brush, false, panel);
    column->addWidget(createAction);
    return panel;
}

void CreateScreen::relabel(const GameLocalizations& messages) {
    closeButton->setAccessibleName(messages.text("common.back_to_library"));
    title->setText(messages.text("create_screen.create"));
    intro->setText(messages.text("create_screen.turn_your_own_photo_into_a_picture_to_paint"));
    hint->setText(messages.text("create_screen.pick_a_photo_choose_how_many_colours_and_paint_it_by_number")
                      .simplified());
    drop->pickButton()->setLabel(messages.text("create_screen.pick_a_photo"));
    picture->setWaitingText(messages.text("create_screen.making_your_picture"));
    sizeLabel->setText(messages.text("create_screen.size"));
    coloursLabel->setText(messages.text("create_screen.colours"));
    pickAnother->setLabel(messages.text("create_screen.pick_another_photo"));
    createAction->setLabel(messages.text("create_screen.create"));
    // Rebuilt with the new words; the child's choice stays.
    const std::array<QString, pictureSizes.size()> sizeNames{messages.text("create_screen.small"),
                                                             messages.text("create_screen.medium"),
                                                             messages.text("create_screen.large")};
    // Only the labels are replaced, so the chosen size stays selected.
    for (std::size_t i = 0; i < sizeNames.size(); ++i) sizes->chip(i)->setLabel(sizeNames[i]);
    // The key, not the text, is kept, so a shown problem is retranslated on a language change.
    if (!problemKey.empty()) message->setText(messages.text(problemKey));
    refresh();
}

void CreateScreen::refresh() {
    const GameLocalizations messages = container.read(localizationsProvider);
    const PhotoChoice choice = photos->choice();
    sizes->setCells(choice.cells);
    {
        const QSignalBlocker quiet(colours);
        colours->setValue(choice.colours);
    }
    // The count of the painting that will be made: the background left empty takes a colour away.
    const int count = photos->upToDate() ? int(photos->current()->picture.palette.size()) : choice.colours;
    coloursCount->setText(
        messages.text("create_screen.colour_count", {{QStringLiteral("count"), count}}, count));
    // While a photo is being read and none is shown yet, the drop area says the picture is being
    // made.
    drop->setHint(messages.text(photos->reading() && !photos->hasPhoto() ? "create_screen.making_your_picture"
                                                                         : "create_screen.or_drop_one_here"));
    drop->setVisible(!photos->hasPhoto());
    work->setVisible(photos->hasPhoto());
    picture->setPicture(photos->current() ? photos->current()->image : QImage());
    // A null action clears a button's tap while keeping or reading; Create also needs an
    // up-to-date picture.
    const bool idle = !keepRunning && !photos->reading();
    drop->pickButton()->setOnTap(idle ? std::function<void()>([this] { pickPhoto(); }) : nullptr);
    pickAnother->setOnTap(idle ? std::function<void()>([this] { pickPhoto(); }) : nullptr);
    createAction->setOnTap(idle && photos->upToDate() ? std::function<void()>([this] { create(); })
                                                      : nullptr);
    message->setVisible(!problemKey.empty());
}

QString CreateScreen::problem() const {
    // The message keeps its last text when hidden, so the key decides whether a problem is shown.
    return problemKey.empty() ? QString() : message->text();
}

void CreateScreen::showProblem(std::string_view key) {
    problemKey = std::string(key);
    message->setText(container.read(localizationsProvider).text(problemKey));
    refresh();
}

void CreateScreen::takePending() {
    // When take() gives nothing, nothing is opened.
    if (auto path = pending->take()) openPhoto(*path);
}

void CreateScreen::openPhoto(const QString& path) {
    photos->open(path);
    refresh();
}

void CreateScreen::pickPhoto() {
    const GameLocalizations messages = container.read(localizationsProvider);
    QPointer<CreateScreen> self(this);
    // The QPointer lets a picker that answers after this screen is gone do nothing.
    picker(this, messages.text("create_screen.pick_a_photo"),
           photoFilter(messages.text("create_screen.photos")), [self](const QString& path) {
               if (self) self->openPhoto(path);
           });
}

void CreateScreen::setChoice(PhotoChoice choice) {
    photos->choose(choice);
    refresh();
}

void CreateScreen::create() {
    // A second tap while keeping, or before the picture is up to date, is ignored.
    if (keepRunning || !photos->upToDate()) return;
    keepRunning = true;
    problemKey.clear();
    // Refreshing here clears the tap actions and any shown problem while the picture is being
    // kept.
    refresh();
    // The picture is copied, so later changes to the conversion do not touch the one being kept.
    pixfmt::PixPicture made = photos->current()->picture;
    // Stored in English and shown in the player's language of the day wherever it appears.
    made.title = photo::kFallbackTitle;
    runGuarded(this, [made](QPointer<CreateScreen> self) -> GuardedTask {
        try {
            auto keeping = keepCreation(self->container, made);
            const std::string id = co_await std::move(keeping);
            self->keepRunning = false;
            // Replace, not push, so going back from the painting does not return to this screen.
            self->router.replace(routes::paintPath(QString::fromStdString(id)));
        } catch (const CreationsFullError&) {
            // Each failure clears keepRunning before showing its message, so the refresh inside
            // showProblem gives the buttons back their actions.
            self->keepRunning = false;
            self->showProblem("create_screen.there_is_no_room_for_more_pictures_delete_one_to_make_room");
        } catch (...) {
            self->keepRunning = false;
            self->showProblem("create_screen.your_picture_could_not_be_kept_please_try_again");
        }
    });
}

void CreateScreen::close() {
    // With nothing to go back to, the screen opens the library instead.
    if (router.canPop()) {
        router.pop();
    } else {
        router.go(QString::fromLatin1(routes::library));
    }
}

void CreateScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = width() < style.narrowBelow;
    // Below narrowBelow the preview and choices stack and the choices may take any width;
    // otherwise they sit side by side with the choices at their fixed width.
    workLayout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    choices->setMinimumWidth(narrow ? 0 : style.controlsWidth);
    choices->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : style.controlsWidth);
}

}  // namespace tinterra
