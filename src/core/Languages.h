#pragma once

// The user-interface languages: the stored Language code, its translation file under
// ":/res/i18n/" and the language's own name, which the language picker shows. The names are
// written in their own languages and are the same in every translation, so that an operator who
// cannot read the panel's current language still finds their own; like the time-zone texts they
// are data and never pass through the translator.

namespace Languages {

struct LanguageFile
{
    int code;           // DeviceController::Language, '0'..'8'
    const char *file;
    const char *name;   // UTF-8
};

inline constexpr LanguageFile Files[] = {
    { '0', "Corvane_zh_CN.qm", "中文" },
    { '1', "Corvane_en_US.qm", "English" },
    { '2', "Corvane_ru_RU.qm", "Русский" },
    { '3', "Corvane_tr_TR.qm", "Türkçe" },
    { '4', "Corvane_es_ES.qm", "Español" },
    { '5', "Corvane_ko_KR.qm", "한국어" },
    { '6', "Corvane_fr_FR.qm", "Français" },
    { '7', "Corvane_pt_PT.qm", "Português" },
    { '8', "Corvane_it_IT.qm", "Italiano" },
};

inline constexpr const char *Directory = ":/res/i18n/";

// The row for code; a code outside the table takes the English row.
constexpr const LanguageFile &fileFor(int code)
{
    for (const LanguageFile &f : Files) {
        if (f.code == code)
            return f;
    }
    return Files[1];
}

} // namespace Languages
