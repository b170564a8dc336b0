// QMXGeneral: the working folder around file dialogs, preparing a file dialog
// from a path, and enabling a control together with the labels that name it.
#include <cstring>
#include <string_view>

#include "lib/QMXGeneral.h"
#include "platform/rtl/folders.h"
#include "platform/rtl/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/graphics.h"
#include "platform/ui/stdctrls.h"

namespace {

// Without leading and trailing blanks and control characters (bytes up to ' ').
std::string Trim(const std::string& text)
{
    auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    std::size_t first = 0, last = text.size();
    while (first < last && !kept(text[first]))
        ++first;
    while (last > first && !kept(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

std::string QMXGetWorkingFolder()
{
    // Asked with no buffer, the call only reports the size to allocate.
    const std::size_t needed = GetCurrentDirectory(0, nullptr);
    std::string buffer(needed + 1, '\0');
    GetCurrentDirectory(buffer.size(), buffer.data());
    // Cuts at the first NUL, so the spare bytes of the buffer do not become part of the path.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

void QMXSetWorkingFolder(const std::string& path)
{
    SetCurrentDirectory(path); // a folder that is gone leaves the current one; nobody is told
}

void QMXPrepareFileDialog(TOpenDialog* dialog, const std::string& path)
{
    const std::string trimmed = Trim(path);
    std::string fileName, initialDir;
    if (DirectoryExists(trimmed)) {
        initialDir = trimmed;
    } else {
        const std::size_t separator = trimmed.find_last_of(PathSeparators);
        // Without a separator the whole text is the name and the folder stays empty. With / among
        // the separators, "docs/a.txt" has one at 4, so the name starts at 5: folder "docs/", name
        // "a.txt".
        const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
        initialDir = trimmed.substr(0, nameStart);
        fileName = trimmed.substr(nameStart);
    }
    dialog->SetFileName(fileName);
    dialog->SetInitialDir(initialDir);
    // A save dialog may name a file that does not exist yet, so only other dialogs get these
    // options, added to those already set.
    if (!dynamic_cast<TSaveDialog*>(dialog))
        dialog->SetOptions(dialog->GetOptions() + TOpenOptions{ofPathMustExist, ofFileMustExist});
}

void QMXSetControlEnabled(TControl* control, bool enable, bool withLabels)
{
    // A form itself keeps its state, but the controls on it are still visited below.
    if (!dynamic_cast<TCustomForm*>(control))
        control->SetEnabled(enable);
    if (auto* edit = dynamic_cast<TEdit*>(control)) {
        edit->SetColor(enable ? clWindow : clBtnFace);
    } else if (auto* container = dynamic_cast<TWinControl*>(control)) {
        // Children take their labels along whatever the caller passed: withLabels counts for the
        // outermost control alone.
        for (int i = 0; i < container->ControlCount(); ++i)
            QMXSetControlEnabled(container->Controls(i), enable, true);
    }
    if (!withLabels)
        return;
    // Only labels with the same parent as the control are found; one placed in another container
    // keeps its state.
    if (TWinControl* parent = control->GetParent()) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* label = dynamic_cast<TLabel*>(parent->Controls(i));
            if (label && label->GetFocusControl() == control)
                QMXSetControlEnabled(label, enable, true);
        }
    }
}
