#pragma once
// A stand-in for a print dialog of the registry: it keeps the request its
// opener handed it, for tests of the windows that open print dialogs.
#include "core/WindowRegistry.h"
#include "core/contracts/SlipPrintRequest.h"

#include <QDialog>

namespace qotest {

class PrintDialogStub : public QDialog, public SlipPrintWindow {
public:
    explicit PrintDialogStub(const QString& name, QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName(name);
    }
    void setSlipPrint(const SlipPrintRequest& r) override { request = r; }
    SlipPrintRequest request;

    // The request of a dialog shown (nullptr for any other window).
    static const SlipPrintRequest* of(QWidget* w)
    {
        auto* stub = dynamic_cast<PrintDialogStub*>(w);
        return stub ? &stub->request : nullptr;
    }
};

inline void registerPrintDialogStub(const QString& name)
{
    WindowRegistry::registerWindow(name, [name](QWidget* parent) -> QWidget* { return new PrintDialogStub(name, parent); });
}

} // namespace qotest
