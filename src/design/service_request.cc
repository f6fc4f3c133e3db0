/*
 * Keeps requests for operations of a device or of the processor and writes them as a block of the
 * design file. SaveServiceRequests takes its lines from WrittenServiceRequests, which asks the
 * device directory about each device id at the moment of writing.
 */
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

std::vector<ServiceRequest*> WrittenServiceRequests(Cltn<ServiceRequest*>* requests) {
  std::vector<ServiceRequest*> written;
  for (int i = 0; i < requests->Size(); ++i) {
    ServiceRequest* request = requests->GetAtDirect(i);
    if (request->DeviceId() == -1 || DeviceDirectory::Instance()->DeviceExists(request->DeviceId()))
      written.push_back(request);
  }
  return written;
}

void SaveServiceRequests(Cltn<ServiceRequest*>* requests, FILE* file) {
  // Tests the whole list, so requests that all name deleted devices still give a block, with no
  // lines in it.
  if (requests->IsEmpty()) return;
  PrintNewXMLBlock(file, "service-request-spec");
  for (const ServiceRequest* request : WrittenServiceRequests(requests)) {
    // Device 4 gives "dv4", while id -1 gives "pr".
    const std::string service =
        request->DeviceId() == -1 ? "pr" : "dv" + std::to_string(request->DeviceId());
    PrintXML(file, "service-request service-type=\"" + service + "\" request-number=\"" +
                       EscapeXML(request->RequestNumber()) + "\" /");
  }
  PrintEndXMLBlock(file, "service-request-spec");
}
