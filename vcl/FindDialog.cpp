/*
 * Builds a modeless dialog that does no searching itself: it emits Find, and the receiver reads
 * the text and options through the getters. The widgets hold all the state, so the setters simply
 * write to them and the choices last as long as the dialog object does.
 */
#include "vcl/FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vcl {

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Find"));
    setModal(false);
    // A title and a close button only, as a system editor's find dialog has.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("findText"));
    // The buddy lets the label's mnemonic, N, move the focus to the edit field.
    label->setBuddy(text_);

    matchCase_ = new QCheckBox(tr("Match &case"), this);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    wrapAround_ = new QCheckBox(tr("W&rap around"), this);
    wrapAround_->setObjectName(QStringLiteral("wrapAround"));
    // On by default: a listing leaves the caret at the end of the text, where a search
    // down that does not go round would never find anything.
    wrapAround_->setChecked(true);

    auto* direction = new QGroupBox(tr("Direction"), this);
    // Both radio buttons have the group box as parent, and Qt keeps sibling radio buttons
    // exclusive. SetDown relies on this: it checks one and the other clears.
    up_ = new QRadioButton(tr("&Up"), direction);
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QRadioButton(tr("&Down"), direction);
    down_->setObjectName(QStringLiteral("down"));
    down_->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    findNext_ = new QPushButton(tr("&Find Next"), this);
    findNext_->setObjectName(QStringLiteral("findNext"));
    // Enter in the edit field clicks the default button; while that button is disabled, Enter
    // starts no search.
    findNext_->setDefault(true);
    // The field starts empty and textChanged has not fired yet, so the state TextEdited would set
    // is set by hand.
    findNext_->setEnabled(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1, 1, 2);
    grid->addWidget(findNext_, 0, 3);
    auto* options = new QVBoxLayout;
    options->addWidget(matchCase_);
    options->addWidget(wrapAround_);
    options->addStretch();
    // The edit field above spans columns 1 and 2, so it reaches over the direction group; the two
    // buttons share column 3.
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addWidget(cancel, 1, 3, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    // The dialog keeps to the size its layout asks for and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires for setText, so SetFindText updates the button as typing does.
    connect(text_, &QLineEdit::textChanged, this, &TFindDialog::TextEdited);
    connect(findNext_, &QPushButton::clicked, this, &TFindDialog::Find);
    // reject only hides the dialog, so the text and options are still there at the next Execute.
    connect(cancel, &QPushButton::clicked, this, &TFindDialog::reject);
}

void TFindDialog::Execute()
{
    // show does nothing to a dialog that is already visible; the two calls after it bring that one
    // forward.
    show();
    raise();
    activateWindow();
    text_->setFocus();
    text_->selectAll();
}

void TFindDialog::TextEdited()
{
    findNext_->setEnabled(!text_->text().isEmpty());
}

QString TFindDialog::FindText() const
{
    return text_->text();
}

void TFindDialog::SetFindText(const QString& text)
{
    text_->setText(text);
}

bool TFindDialog::MatchCase() const
{
    return matchCase_->isChecked();
}

void TFindDialog::SetMatchCase(bool on)
{
    matchCase_->setChecked(on);
}

bool TFindDialog::Down() const
{
    return down_->isChecked();
}

void TFindDialog::SetDown(bool down)
{
    (down ? down_ : up_)->setChecked(true);
}

bool TFindDialog::WrapAround() const
{
    return wrapAround_->isChecked();
}

void TFindDialog::SetWrapAround(bool on)
{
    wrapAround_->setChecked(on);
}

}  // namespace vcl
