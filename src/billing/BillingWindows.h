#pragma once
// Registers the windows of the sales bills: the entry window (also the
// window of document code SALE) and the bill generation.
void registerBillingWindows();
