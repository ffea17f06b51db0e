// Start-up error net. Loaded as a plain script before the interface's
// bundle, it works even when the bundle fails to load or to run: the first
// uncaught error or rejection is written, as text, into the root element
// while the interface has drawn nothing there.
(function () {
  "use strict";
  var FRANCOPHONES =
    " FR BE CH LU MC CA GP MQ GF RE YT PM BL MF NC PF WF TF HT VU SC KM DJ MG MU SN CI ML BF NE GN BJ TG " +
    "CM GA CG CD CF TD BI RW GQ MA DZ TN ";

  function langue() {
    var stockee = null;
    try {
      stockee = window.localStorage.getItem("orbilane.langue");
    } catch (e) {
      stockee = null;
    }
    if (stockee === "fr" || stockee === "en") return stockee;
    var liste =
      (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language]) || [];
    for (var i = 0; i < liste.length; i++) {
      var etiquette = typeof liste[i] === "string" ? liste[i].trim() : "";
      if (!etiquette) continue;
      var parties = etiquette.replace("_", "-").split("-");
      if (parties[0].toLowerCase() === "fr") return "fr";
      for (var j = 1; j < parties.length; j++) {
        if (/^[A-Za-z]{2}$/.test(parties[j])) {
          return FRANCOPHONES.indexOf(" " + parties[j].toUpperCase() + " ") >= 0 ? "fr" : "en";
        }
      }
      return "en";
    }
    return "fr";
  }

  var TEXTES = {
    fr: {
      titre: "Orbilane n'a pas pu d\u00e9marrer",
      ligne: "Cette ligne dit pourquoi\u00a0: envoie-la, elle suffit \u00e0 corriger.",
      chargement: "erreur au chargement",
    },
    en: {
      titre: "Orbilane couldn't start",
      ligne: "This line says why: send it to us, it's all we need to fix it.",
      chargement: "error while loading",
    },
  };
  var textes = TEXTES[langue()];

  function nomDeFichier(adresse) {
    if (!adresse) return "";
    return String(adresse).split("?")[0].split("#")[0].split("/").pop();
  }

  function ecrire(detail) {
    var racine = document.getElementById("root");
    if (!racine || racine.childNodes.length > 0) return;
    var sombre = window.matchMedia && window.matchMedia("(prefers-color-scheme: dark)").matches;
    document.body.style.background = sombre ? "#131519" : "#f5f4f0";
    var boite = document.createElement("div");
    boite.setAttribute("role", "alert");
    boite.setAttribute("data-filet", "demarrage");
    boite.style.cssText =
      "max-width:560px;margin:12vh auto;padding:22px 24px;border-radius:12px;font:15px/1.5 system-ui,sans-serif;" +
      (sombre
        ? "background:#1b1e24;color:#e6e7ea;border:1px solid #2d323c;"
        : "background:#fff;color:#1d2026;border:1px solid #e0ddd4;");
    var titre = document.createElement("h1");
    titre.style.cssText = "margin:0 0 8px;font-size:20px;";
    titre.textContent = textes.titre;
    var ligne = document.createElement("p");
    ligne.style.cssText = "margin:0 0 12px;";
    ligne.textContent = textes.ligne;
    var bloc = document.createElement("pre");
    bloc.style.cssText =
      "margin:0;white-space:pre-wrap;overflow-wrap:anywhere;font:13px/1.45 ui-monospace,monospace;" +
      "padding:10px 12px;border-radius:8px;" +
      (sombre ? "background:#23272f;" : "background:#eeece6;");
    bloc.textContent = detail;
    boite.appendChild(titre);
    boite.appendChild(ligne);
    boite.appendChild(bloc);
    racine.appendChild(boite);
  }

  // Capture phase: a script that fails to load raises its error on the
  // element, which does not bubble.
  window.addEventListener(
    "error",
    function (evenement) {
      var cible = evenement.target;
      var source = evenement.filename || (cible && (cible.src || cible.href)) || "";
      var message = evenement.message || textes.chargement;
      var lieu = nomDeFichier(source) + (evenement.lineno ? ":" + evenement.lineno : "");
      ecrire(lieu ? message + "\n" + lieu : message);
    },
    true,
  );

  window.addEventListener("unhandledrejection", function (evenement) {
    var raison = evenement.reason;
    var texte =
      raison && raison.stack ? raison.stack : raison && raison.message ? raison.message : String(raison);
    ecrire(texte);
  });
})();
