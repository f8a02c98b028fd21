/*
 * Decides from a module's capability flags which pages it offers, and picks the text for its type,
 * falling back to the type name when the product name adds nothing.
 */
#include "views/workspace/workspace_features.h"

#include <QList>

namespace detail_workspace_features {

QString comparable(QString text) {
    text = text.trimmed().toLower();
    // Lowering the case first lets any spelling match, and the five characters go wherever they
    // first stand, so "IVRA-Box7" gives "box7".
    const qsizetype at = text.indexOf(QLatin1String("ivra-"));
    if (at >= 0) text.remove(at, 5);
    return text;
}

}  // namespace detail_workspace_features

QList<WorkspaceFeature> workspaceFeatures(int apiVersion, bool hasAcs, bool hasVisibleOutputs, bool hasSensors, bool hasIftt,
                                          bool hasScenes, bool hasSched) {
    const bool legacy = apiVersion != 1;
    QList<WorkspaceFeature> features;
    if (legacy || hasSched) features.append(WorkspaceFeature::schedules);
    if (legacy || hasIftt) features.append(WorkspaceFeature::rules);
    if (!legacy && hasScenes) features.append(WorkspaceFeature::scenes);
    if (!legacy && hasAcs && hasSensors && hasVisibleOutputs) features.append(WorkspaceFeature::controllers);
    features.append(WorkspaceFeature::history);
    return features;
}

QString workspaceTypeLabel(const QString& mid, const std::optional<QString>& productName, const QString& typeName) {
    const QString product = productName.value_or(QString()).trimmed();
    if (product.isEmpty()) return typeName;
    // Both sides are normalised, so a product "ivra-A1" counts as the id "a1".
    if (detail_workspace_features::comparable(product) == detail_workspace_features::comparable(mid)) return typeName;
    return product;
}
