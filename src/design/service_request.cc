#include "design/service_request.h"

#include <cstring>
#include <string>

#include "collections/text_encoding.h"
#include "design/device_directory.h"
#include "output/xml_output.h"

ServiceRequest::ServiceRequest(int device_id, const char* request_number) : device_id_(device_id) {
  SetRequestNumber(request_number);
}

void ServiceRequest::SetRequestNumber(const char* text) {
  CopyBounded<kRequestNumberLength>(request_number_, text);
}

void SaveServiceRequests(Cltn<ServiceRequest*>* requests, FILE* file) {
  if (requests->IsEmpty()) return;
  PrintNewXMLBlock(file, "service-request-spec");
  for (int i = 0; i < requests->Size(); ++i) {
    const ServiceRequest* request = requests->GetAtDirect(i);
    std::string service;
    if (request->DeviceId() == -1) {
      service = "pr";
    } else if (DeviceDirectory::Instance()->DeviceExists(request->DeviceId())) {
      service = "dv" + std::to_string(request->DeviceId());
    } else {
      continue;  // the device was deleted
    }
    PrintXML(file, "service-request service-type=\"" + service + "\" request-number=\"" +
                       EscapeXML(request->RequestNumber()) + "\" /");
  }
  PrintEndXMLBlock(file, "service-request-spec");
}
