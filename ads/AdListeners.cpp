/*
 * Logs each advert event and then hands it to the function stored for it, skipping functions that
 * were not set, so a requester fills in just the events it needs. Events that carry only a
 * placement code go through Call; the two onError methods also carry a message and do the same
 * work themselves.
 */
#include "ads/AdListeners.h"

#include "engine/core/Log.h"

namespace {

// For code 123 a close is logged as "AdShowListener onClose codeID:123". The line is written
// first, so whatever the function logs follows its cause.
void Call(const char* form, const char* name, const std::string& codeID, const TTListenerParams1& f) {
    engine::Log::Info(std::string(form) + " " + name + " codeID:" + codeID);
    if (f) f(codeID);
}

}  // namespace

void AdLoadListener::onSuccess(const std::string& codeID) { Call("AdLoadListener", "onSuccess", codeID, success); }

void AdLoadListener::onError(const std::string& codeID, const std::string& message) {
    engine::Log::Info("AdLoadListener onError codeID:" + codeID + ", message:" + message);
    if (error) error(codeID, message);
}

void AdShowListener::onAdClicked(const std::string& codeID) { Call("AdShowListener", "onAdClicked", codeID, clicked); }
void AdShowListener::onAdShow(const std::string& codeID) { Call("AdShowListener", "onAdShow", codeID, shown); }
void AdShowListener::onDissmiss(const std::string& codeID) { Call("AdShowListener", "onDissmiss", codeID, dismissed); }
void AdShowListener::onComplete(const std::string& codeID) { Call("AdShowListener", "onComplete", codeID, completed); }
void AdShowListener::onClose(const std::string& codeID) { Call("AdShowListener", "onClose", codeID, closed); }

void AdShowListener::onError(const std::string& codeID, const std::string& message) {
    engine::Log::Info("AdShowListener onError onError codeID:" + codeID + ", message:" + message);
    if (error) error(codeID, message);
}
