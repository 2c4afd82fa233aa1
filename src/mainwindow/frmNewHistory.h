#pragma once

#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "platform/PlatformServices.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lumo {

// File > New History…: the rules of a new game (one of the preset shapes, or
// counts, ranges, bonus and draw days set by hand), its names, the first date
// the rules are in force and the file to keep it in. Create makes the file
// through create and closes; a problem is told and the dialog stays, with the
// focus where it was.
class frmNewHistory final : public QDialog
{
    Q_OBJECT
public:
    using Create = std::function<Status(const QString& path, const RuleEra& era)>;

    // folder: where the file goes unless the user names another.
    frmNewHistory(MessageService& messages, FileDialogService& fileDialogs, const QString& folder,
                  Create create, QWidget* parent = nullptr);

    // The rules and the file as the dialog holds them now.
    RuleEra era() const;
    QString path() const;
    // The file made (empty until Create succeeded).
    QString createdPath() const { return m_created; }

private:
    void usePreset(int index);
    void showBonusFields();
    void matchPreset();
    void followName();
    void browse();
    void create();
    // What is wrong with the dialog's values, or empty.
    QString problem() const;

    MessageService& m_messages;
    FileDialogService& m_fileDialogs;
    QString m_folder;
    Create m_create;
    QList<GameRules> m_presets;
    bool m_filling = false;
    bool m_pathEdited = false;
    QString m_created;

    QComboBox* m_shape = nullptr;
    QSpinBox* m_mainCount = nullptr;
    QSpinBox* m_mainLow = nullptr;
    QSpinBox* m_mainHigh = nullptr;
    QComboBox* m_bonusDrum = nullptr;
    QSpinBox* m_bonusCount = nullptr;
    QSpinBox* m_bonusLow = nullptr;
    QSpinBox* m_bonusHigh = nullptr;
    QList<QCheckBox*> m_days;
    QLineEdit* m_gameName = nullptr;
    QLineEdit* m_bonusName = nullptr;
    QLineEdit* m_firstDate = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_createButton = nullptr;
};

} // namespace lumo
