#pragma once
// Registers the invoice printing windows with the window registry.
void registerInvoiceWindows();
