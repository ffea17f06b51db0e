#include "fenetre.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "lib/dossiers.hpp"
#include "lib/ressources.hpp"
#include "vault/valeurs_sql.hpp"

namespace orbilane {

namespace {

constexpr const char* kScheme = "orbilane";
constexpr const char* kIndexUri = "orbilane://app/index.html";

struct Shell {
  Host& host;
  WebKitWebContext* context = nullptr;
};

void serveScheme(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto resource = findResource(path ? path : "/");
  if (!resource) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "ressource introuvable");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  gsize size = g_bytes_get_size(resource->bytes.get());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(resource->bytes.get());
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  auto mime = resource->mime;
  auto semicolon = mime.find(';');
  webkit_uri_scheme_response_set_content_type(response, mime.substr(0, semicolon).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Security-Policy", contentSecurityPolicy());
  soup_message_headers_replace(headers, "Content-Type", mime.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// The page posts a JSON text {"cmd", "args"}; the answer is a JSON text
// {"ok": value} or {"err": text}, sent late for the async classes.
gboolean onInvoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                  gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  std::string text;
  if (jsc_value_is_string(message)) {
    char* raw = jsc_value_to_string(message);
    text = raw ? raw : "";
    g_free(raw);
  }
  webkit_script_message_reply_ref(reply);
  JSCContext* js = jsc_value_get_context(message);
  g_object_ref(js);
  shell->host.registry.dispatchMessage(text, shell->host, [reply, js](Outcome outcome) {
    std::string body;
    if (outcome.ok) {
      body = "{\"ok\":" + outcome.value + "}";
    } else {
      body = "{\"err\":";
      appendJsonString(body, outcome.value);
      body.push_back('}');
    }
    JSCValue* value = jsc_value_new_string(js, body.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply);
    g_object_unref(js);
  });
  return TRUE;
}

WebKitWebContext* makeContext() {
  auto base = dossierDonnees() / "webkit";
  auto cache = dossierDonnees() / "webkit-cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_register_uri_scheme(context, kScheme, serveScheme, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  return context;
}

GtkWidget* makeView(Shell& shell) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "invoke", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::invoke", G_CALLBACK(onInvoke), &shell);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  return view;
}

}  // namespace

int runWindow(Host& host, int argc, char** argv) {
  GError* error = nullptr;
  if (!gtk_init_with_args(&argc, &argv, nullptr, nullptr, nullptr, &error)) {
    std::fprintf(stderr, "Orbilane : %s\n", error ? error->message : "affichage indisponible");
    g_clear_error(&error);
    return 1;
  }
  g_set_application_name("Orbilane");
  Shell shell{host};
  shell.context = makeContext();

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, "main");
  gtk_window_set_title(GTK_WINDOW(window), "Orbilane");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 860);
  GdkGeometry limits{};
  limits.min_width = 900;
  limits.min_height = 600;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);

  GtkWidget* view = makeView(shell);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), kIndexUri);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(shell.context);
  return 0;
}

}  // namespace orbilane
